/*
 * Passes when the bool read through the pointer at validate() time equals the expected value.
 */
#pragma once

#include "validators/AbstractTestValidator.h"

class BoolValidator : public AbstractTestValidator
{
public:
    BoolValidator(const bool* value, bool expected)
        : value(value)
        , expected(expected)
    {
    }

    bool validate() override { return *value == expected; }

private:
    const bool* value;
    bool expected;
};
