#pragma once

#include <cstdint>

// Every number on the board link travels most significant byte first.

// Stores `value` as two big-endian bytes at `out`.
void htoBe16(uint16_t value, uint8_t* out);

// Reads two big-endian bytes.
uint16_t beToH16(const uint8_t* bytes);

// Reads four big-endian bytes.
uint32_t beToH32(const uint8_t* bytes);
