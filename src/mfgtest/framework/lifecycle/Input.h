#pragma once

#include <string>

// What a suite hands to one test: its name in the results, the unit of its value, the value it
// must obtain and what it needs to run.
template <typename E, typename P>
struct Input {
    std::string name;
    std::string unit; // "V" for voltage checks; carried, read by nothing
    E expectedResult;
    P parameter;
};
