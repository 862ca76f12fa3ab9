/*
 * Converts 16- and 32-bit values to and from big-endian byte order: 0x1234 is stored as 0x12 then
 * 0x34.
 */
#include "byteOrder.h"

void htoBe16(uint16_t value, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

uint16_t beToH16(const uint8_t* bytes)
{
    // Each byte is promoted to int before the shift, so the high byte is not lost.
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

uint32_t beToH32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16)
         | (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}
