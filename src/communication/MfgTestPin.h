#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

namespace MfgTest {

// One GPIO of a test board's microcontroller. The two id bytes name it to the test firmware;
// `state` is filled only by a get-GPIO answer (0 low, 1 high).
struct Pin {
    std::uint8_t port = 0;
    std::uint8_t number = 0;
    std::uint32_t state = 0;
};

inline bool operator==(const Pin& a, const Pin& b)
{
    return a.port == b.port && a.number == b.number && a.state == b.state;
}

} // namespace MfgTest

Q_DECLARE_METATYPE(std::vector<MfgTest::Pin>)
