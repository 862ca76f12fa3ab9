#include "fastCrc.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr uint16_t crcPolynomial = 0x1189;

// Sixteen bytes are folded into the checksum per step: one table per byte
// position, so the look-ups of a step do not wait for each other.
constexpr std::size_t sliceWidth = 16;

struct CrcTables {
    // entries[k][b]: the remainder of byte b followed by k zero bytes. Table 0
    // is the plain byte-wise table: entry i is the remainder of i * 2^8,
    // divided bit by bit through the polynomial.
    uint16_t entries[sliceWidth][256];
};

constexpr uint16_t remainderOfByte(uint32_t byte)
{
    uint16_t remainder = static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
        const bool topBitSet = (remainder & 0x8000) != 0;
        remainder = static_cast<uint16_t>(remainder << 1);
        if (topBitSet)
            remainder ^= crcPolynomial;
    }
    return remainder;
}

constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i)
        tables.entries[0][i] = remainderOfByte(i);
    for (std::size_t k = 1; k < sliceWidth; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint16_t previous = tables.entries[k - 1][i];
            tables.entries[k][i] = static_cast<uint16_t>((previous << 8) ^ tables.entries[0][previous >> 8]);
        }
    }
    return tables;
}

constexpr CrcTables crcTables = makeCrcTables();
static_assert(crcTables.entries[0][1] == crcPolynomial, "CRC table built from the wrong polynomial");

inline uint16_t crcStep(uint16_t crc, uint8_t byte)
{
    return static_cast<uint16_t>((crc << 8) ^ crcTables.entries[0][((crc >> 8) ^ byte) & 0xFF]);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool bigEndianHost = true;
#else
constexpr bool bigEndianHost = false;
#endif

// Byte i of a word loaded from memory, counted from the lowest address.
inline uint32_t byteOf(uint64_t word, unsigned i)
{
    const unsigned shift = bigEndianHost ? 8 * (7 - i) : 8 * i;
    return static_cast<uint32_t>(word >> shift) & 0xFF;
}

// The running checksum enters the step as if XORed into the first two bytes:
// a 16-bit register is shifted out completely by the sixteen bytes after it.
// The fourteen look-ups that do not need it are combined first, so that only
// two look-ups and two XORs wait for the previous step.
inline uint16_t crcSlice(uint16_t crc, const uint8_t* block)
{
    uint64_t low;
    uint64_t high;
    std::memcpy(&low, block, sizeof low);
    std::memcpy(&high, block + 8, sizeof high);
    const auto& t = crcTables.entries;
    const uint32_t ahead = t[13][byteOf(low, 2)] ^ t[12][byteOf(low, 3)] ^ t[11][byteOf(low, 4)]
                         ^ t[10][byteOf(low, 5)] ^ t[9][byteOf(low, 6)] ^ t[8][byteOf(low, 7)]
                         ^ t[7][byteOf(high, 0)] ^ t[6][byteOf(high, 1)] ^ t[5][byteOf(high, 2)]
                         ^ t[4][byteOf(high, 3)] ^ t[3][byteOf(high, 4)] ^ t[2][byteOf(high, 5)]
                         ^ t[1][byteOf(high, 6)] ^ t[0][byteOf(high, 7)];
    const uint32_t first = byteOf(low, 0) ^ (crc >> 8);
    const uint32_t second = byteOf(low, 1) ^ (crc & 0xFF);
    return static_cast<uint16_t>(ahead ^ t[15][first] ^ t[14][second]);
}

} // namespace

uint16_t fastCRC16(uint16_t initial, const uint8_t* data, uint32_t length)
{
    uint16_t crc = initial;
    if (!data)
        return crc;
    for (; length >= sliceWidth; length -= sliceWidth, data += sliceWidth)
        crc = crcSlice(crc, data);
    for (uint32_t i = 0; i < length; ++i)
        crc = crcStep(crc, data[i]);
    return crc;
}
