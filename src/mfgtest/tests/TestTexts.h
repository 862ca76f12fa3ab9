#pragma once

#include <string>

namespace MfgTest {

// The texts of the results, in the forms the production log has always held.
// "%f": six decimals, no unit.
std::string decimalText(float value);
// "True" or "False".
std::string capitalisedText(bool value);
// "true" or "false".
std::string lowerText(bool value);

} // namespace MfgTest
