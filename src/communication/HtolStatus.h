#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

namespace Htol {

// One socket's counts in one status period of an HTOL rack. The HTOL log heads the columns
// "IC_ERROR_OVV", "IC_ERROR_OVT", "State", "Fifo", "Spi" and "Output".
struct HtolScStatus {
    qint64 icErrorOvv = 0;
    qint64 icErrorOvt = 0;
    qint64 state = 0;
    qint64 fifo = 0;
    qint64 spi = 0;
    qint64 output = 0;
};

// One status event of one motherboard: its eight sockets, the motherboard and the number of
// test cycles in the period.
struct HtolStatus {
    static constexpr int socketCount = 8;

    std::array<HtolScStatus, socketCount> scStatus{};
    std::uint8_t mbId = 0;
    std::uint8_t cycles = 0;
};

} // namespace Htol
