#pragma once

#include <cstdint>

// Fixed-capacity accumulator over storage that the enclosing record owns.
struct ByteArray {
    uint8_t* buffer;
    uint32_t capacity;
    uint32_t size;
    bool initialised;
};

// Zero-fills `capacity` bytes of `buffer` and takes it over. Refuses an array
// that is already initialised (or a null array or buffer).
bool byteArrayInit(ByteArray* array, uint32_t capacity, uint8_t* buffer);

// Copies as many of the `length` bytes as still fit; returns how many it copied
// (0 for an uninitialised array).
uint32_t byteArrayAppend(ByteArray* array, const uint8_t* data, uint32_t length);

// Forgets the content; buffer and capacity stay.
void byteArrayClearBuffer(ByteArray* array);
