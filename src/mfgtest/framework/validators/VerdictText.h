#pragma once

#include <string>

// "PASSED with " or "FAILED with ", the start of every validator's account of its last check.
inline std::string verdictPrefix(bool passed)
{
    return passed ? "PASSED with " : "FAILED with ";
}
