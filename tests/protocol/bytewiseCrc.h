#pragma once

#include <cstdint>

// The link CRC computed the plain way, one table look-up per byte: the oracle
// of the fast CRC's tests and the baseline of its benchmark.
namespace BytewiseCrc {

struct Table {
    uint16_t entries[256];
};

constexpr Table makeTable()
{
    Table table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t remainder = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            remainder = static_cast<uint16_t>((remainder & 0x8000) ? (remainder << 1) ^ 0x1189 : remainder << 1);
        table.entries[i] = remainder;
    }
    return table;
}

inline constexpr Table table = makeTable();

inline uint16_t crc16(uint16_t crc, const uint8_t* data, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ table.entries[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

} // namespace BytewiseCrc
