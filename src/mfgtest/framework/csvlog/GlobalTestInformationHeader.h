#pragma once

#include <QString>

#include <cstdint>

namespace MfgTest {

// What the production log records of one board besides its tests.
struct GlobalTestInformationHeader {
    std::uint32_t pcbId = 0;
    QString manufacturer;
    QString assemblyProvider;
    std::uint32_t testsPassed = 0;
    bool passed = false;
};

} // namespace MfgTest
