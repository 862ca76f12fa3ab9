#include "fastCrc.h"

namespace {

constexpr uint16_t crcPolynomial = 0x1189;

struct CrcTable {
    uint16_t entries[256];
};

// Entry i is the remainder of i * 2^8, divided bit by bit through the polynomial.
constexpr CrcTable makeCrcTable()
{
    CrcTable table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t remainder = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            const bool topBitSet = (remainder & 0x8000) != 0;
            remainder = static_cast<uint16_t>(remainder << 1);
            if (topBitSet)
                remainder ^= crcPolynomial;
        }
        table.entries[i] = remainder;
    }
    return table;
}

constexpr CrcTable crcTable = makeCrcTable();
static_assert(crcTable.entries[1] == crcPolynomial, "CRC table built from the wrong polynomial");

} // namespace

uint16_t fastCRC16(uint16_t initial, const uint8_t* data, uint32_t length)
{
    uint16_t crc = initial;
    if (!data)
        return crc;
    for (uint32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ crcTable.entries[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}
