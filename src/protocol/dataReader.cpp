/*
 * Reads typed big-endian fields from a payload through a cursor. Every typed read goes through
 * takeBytes, which checks the bytes left, advances position and sets error on a shortfall.
 * Composite reads (Int32, Float16, String, ArraySize) build on the unsigned reads.
 */
#include "dataReader.h"

#include "byteOrder.h"

#include <cstring>

namespace {

// Checks that `count` bytes are left and returns where they start; on failure
// marks the context and returns null.
const uint8_t* takeBytes(DataReaderCtx* ctx, uint32_t count)
{
    if (!ctx)
        return nullptr;
    // On a shortfall the position stays where it was; only the error flag changes.
    if (dataReaderGetSizeRemaining(ctx) < count) {
        ctx->error = true;
        return nullptr;
    }
    const uint8_t* bytes = ctx->data + ctx->position;
    ctx->position += count;
    return bytes;
}

} // namespace

bool dataReaderInitCtx(DataReaderCtx* ctx, const uint8_t* data, uint32_t size)
{
    if (!ctx)
        return false;
    // Null data is accepted only with size 0, as an empty payload. Null data with a non-zero size
    // becomes an empty, errored context.
    const bool valid = data || size == 0;
    ctx->data = data;
    ctx->size = valid ? size : 0;
    ctx->position = 0;
    ctx->error = !valid;
    return valid;
}

bool dataReaderReadBool(DataReaderCtx* ctx, uint8_t* value)
{
    // The byte is returned unchanged; 2 stays 2.
    return dataReaderReadUint8(ctx, value);
}

bool dataReaderReadUint8(DataReaderCtx* ctx, uint8_t* value)
{
    if (!value)
        return false;
    const uint8_t* bytes = takeBytes(ctx, 1);
    if (!bytes)
        return false;
    *value = bytes[0];
    return true;
}

bool dataReaderReadUint16(DataReaderCtx* ctx, uint16_t* value)
{
    if (!value)
        return false;
    const uint8_t* bytes = takeBytes(ctx, 2);
    if (!bytes)
        return false;
    *value = beToH16(bytes);
    return true;
}

bool dataReaderReadUint32(DataReaderCtx* ctx, uint32_t* value)
{
    if (!value)
        return false;
    const uint8_t* bytes = takeBytes(ctx, 4);
    if (!bytes)
        return false;
    *value = beToH32(bytes);
    return true;
}

bool dataReaderReadInt32(DataReaderCtx* ctx, int32_t* value)
{
    uint32_t raw = 0;
    if (!value || !dataReaderReadUint32(ctx, &raw))
        return false;
    *value = static_cast<int32_t>(raw);
    return true;
}

bool dataReaderReadFloat16(DataReaderCtx* ctx, float* value)
{
    uint16_t raw = 0;
    if (!value || !dataReaderReadUint16(ctx, &raw))
        return false;
    *value = static_cast<float>(static_cast<int16_t>(raw)) / 100.0f;
    return true;
}

bool dataReaderReadString(DataReaderCtx* ctx, char* buffer, uint32_t bufferSize)
{
    uint16_t length = 0;
    if (!buffer || !dataReaderReadUint16(ctx, &length))
        return false;
    // Room is kept for the terminator: a bufferSize of 16 accepts up to 15 bytes.
    if (length >= bufferSize)
        return false;
    // The terminator is written before the text is taken. On a short payload the buffer therefore
    // keeps its old bytes ahead of it.
    buffer[length] = '\0';
    const uint8_t* text = takeBytes(ctx, length);
    if (!text)
        return false;
    std::memcpy(buffer, text, length);
    return true;
}

bool dataReaderReadArraySize(DataReaderCtx* ctx, uint32_t* count)
{
    uint16_t raw = 0;
    if (!count || !dataReaderReadUint16(ctx, &raw))
        return false;
    *count = raw;
    return true;
}

uint32_t dataReaderGetSizeRemaining(const DataReaderCtx* ctx)
{
    // A position past the end counts as nothing left, not as a wrapped-around large number.
    if (!ctx || ctx->position > ctx->size)
        return 0;
    return ctx->size - ctx->position;
}

bool dataReaderIsEmpty(const DataReaderCtx* ctx)
{
    // A null context also counts as empty.
    return dataReaderGetSizeRemaining(ctx) == 0;
}
