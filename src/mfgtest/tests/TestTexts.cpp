/*
 * Formats result values into the fixed texts that the production log holds.
 */
#include "TestTexts.h"

#include <cstdio>

namespace MfgTest {

std::string decimalText(float value)
{
    char text[64];
    // The float is widened to double for %f, so 1.5f gives "1.500000".
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string capitalisedText(bool value)
{
    return value ? "True" : "False";
}

std::string lowerText(bool value)
{
    return value ? "true" : "false";
}

} // namespace MfgTest
