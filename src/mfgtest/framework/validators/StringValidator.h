#pragma once

#include "validators/AbstractTestValidator.h"

#include <string>

// Passes a value equal to the expected text; an expected "N/A" passes any non-empty value.
class StringValidator : public AbstractTestValidator
{
public:
    StringValidator(const std::string* value, std::string expected);

    bool validate() override;
    std::string toString() override;

private:
    const std::string* value;
    std::string expected;
    bool passed = false;
};
