#pragma once

#include <cstdint>

// Every number on the board link travels most significant byte first. Inline:
// the link decoder reads a length and a CRC for every frame.

// Stores `value` as two big-endian bytes at `out`.
inline void htoBe16(uint16_t value, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

// Reads two big-endian bytes.
inline uint16_t beToH16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Reads four big-endian bytes.
inline uint32_t beToH32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16)
         | (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}
