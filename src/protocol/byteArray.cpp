/*
 * A fixed-capacity byte accumulator: init takes over and zero-fills a buffer, append copies what
 * still fits, and clear resets the size.
 */
#include "byteArray.h"

#include <cstring>

bool byteArrayInit(ByteArray* array, uint32_t capacity, uint8_t* buffer)
{
    // The record must start with initialised false, or init refuses it.
    if (!array || !buffer || array->initialised)
        return false;
    std::memset(buffer, 0, capacity);
    array->buffer = buffer;
    array->capacity = capacity;
    array->size = 0;
    array->initialised = true;
    return true;
}

uint32_t byteArrayAppend(ByteArray* array, const uint8_t* data, uint32_t length)
{
    // A full array copies nothing and returns 0.
    if (!array || !array->initialised || !data || array->size >= array->capacity)
        return 0;
    const uint32_t room = array->capacity - array->size;
    // Example: capacity 8, size 6, length 5 copies 2 bytes.
    const uint32_t copied = length < room ? length : room;
    std::memcpy(array->buffer + array->size, data, copied);
    array->size += copied;
    return copied;
}

void byteArrayClearBuffer(ByteArray* array)
{
    // Only the size is reset; the old bytes stay in the buffer.
    if (array)
        array->size = 0;
}
