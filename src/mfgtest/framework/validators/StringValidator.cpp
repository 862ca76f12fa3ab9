/*
 * String comparison read through a pointer at check time; toString reads the pointer again, so it
 * shows the current text.
 */
#include "validators/StringValidator.h"

#include "validators/VerdictText.h"

#include <utility>

StringValidator::StringValidator(const std::string* value, std::string expected)
    : value(value)
    , expected(std::move(expected))
{
}

bool StringValidator::validate()
{
    passed = expected == "N/A" ? !value->empty() : *value == expected;
    return passed;
}

std::string StringValidator::toString()
{
    return verdictPrefix(passed) + " Result: " + *value + " Expected Result: " + expected;
}
