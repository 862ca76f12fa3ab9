#pragma once

#include <string>

// One check of a test's measured result, bound by pointer to the test's own result field so the
// test may fill it after building the validator.
class AbstractTestValidator
{
public:
    virtual ~AbstractTestValidator() = default;
    virtual bool validate() = 0;
    // The last check as one line of text.
    virtual std::string toString() { return "Unimplemented interface."; }
};
