/*
 * Appends bytes and 16-bit values to a caller-owned buffer through a DataWriterCtx cursor.
 * dataWriterInitCtx must run first; every write then asks reserveBytes for its room, which moves
 * `size` on only when the whole value fits.
 */
#include "dataWriter.h"

#include "byteOrder.h"

#include <cstring>

namespace {

// Reserves `count` bytes and returns where they start; on failure marks the
// context and returns null.
uint8_t* reserveBytes(DataWriterCtx* ctx, uint32_t count)
{
    if (!ctx)
        return nullptr;
    // Written as a subtraction so that size plus count cannot wrap: with capacity 4 and size 3, a
    // two-byte value gives 1 < 2, sets the error and writes no byte.
    if (ctx->capacity - ctx->size < count) {
        ctx->error = true;
        return nullptr;
    }
    uint8_t* bytes = ctx->buffer + ctx->size;
    ctx->size += count;
    return bytes;
}

} // namespace

bool dataWriterInitCtx(DataWriterCtx* ctx, uint8_t* buffer, uint32_t capacity)
{
    if (!ctx)
        return false;
    // A null buffer is accepted only with capacity 0; with a non-zero capacity the context is left
    // with capacity 0 and the error set, so every later write fails.
    const bool valid = buffer || capacity == 0;
    ctx->buffer = buffer;
    ctx->capacity = valid ? capacity : 0;
    ctx->size = 0;
    ctx->error = !valid;
    ctx->bigEndian = 1;
    return valid;
}

uint32_t dataWriterGetSize(const DataWriterCtx* ctx)
{
    return ctx ? ctx->size : 0;
}

bool dataWriterWriteUint8(DataWriterCtx* ctx, uint8_t value)
{
    uint8_t* bytes = reserveBytes(ctx, 1);
    if (!bytes)
        return false;
    bytes[0] = value;
    return true;
}

bool dataWriterWriteUint16(DataWriterCtx* ctx, uint16_t value)
{
    uint8_t* bytes = reserveBytes(ctx, 2);
    if (!bytes)
        return false;
    // Init always sets bigEndian to 1, so writes take this branch unless the field is changed
    // afterwards.
    if (ctx->bigEndian) {
        htoBe16(value, bytes);
    } else {
        bytes[0] = static_cast<uint8_t>(value);
        bytes[1] = static_cast<uint8_t>(value >> 8);
    }
    return true;
}

bool dataWriterWriteInto(DataWriterCtx* ctx, const uint8_t* data, uint32_t length)
{
    if (!ctx || (!data && length > 0))
        return false;
    // An empty write succeeds without reserving anything, so it cannot set the error even on a
    // full buffer.
    if (length == 0)
        return true;
    uint8_t* bytes = reserveBytes(ctx, length);
    if (!bytes)
        return false;
    std::memcpy(bytes, data, length);
    return true;
}
