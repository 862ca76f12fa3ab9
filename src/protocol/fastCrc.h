#pragma once

#include <cstdint>

// CRC-16 of the link frames: polynomial 0x1189, most significant bit first,
// no reflection, no final XOR. The link uses 0xFFFF as initial value; passing
// a previous result as `initial` continues a running checksum.
uint16_t fastCRC16(uint16_t initial, const uint8_t* data, uint32_t length);
