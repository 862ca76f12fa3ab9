#pragma once

#include <string>

namespace MfgTest {

// The one record a manufacturing test reports.
struct TestInformation {
    std::string name;
    std::string result;         // the measured result as text, or "Timed Out"
    std::string expectedResult;
    bool passed = false;
};

} // namespace MfgTest
