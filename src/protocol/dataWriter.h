#pragma once

#include <cstdint>

// Cursor over an output buffer. A value that does not fit sets `error` and
// writes nothing.
struct DataWriterCtx {
    uint8_t* buffer;
    uint32_t capacity;
    uint32_t size;
    bool error;
    uint32_t bigEndian;  // 1: multi-byte values go most significant byte first
};

bool dataWriterInitCtx(DataWriterCtx* ctx, uint8_t* buffer, uint32_t capacity);
uint32_t dataWriterGetSize(const DataWriterCtx* ctx);
bool dataWriterWriteUint8(DataWriterCtx* ctx, uint8_t value);
bool dataWriterWriteUint16(DataWriterCtx* ctx, uint16_t value);
bool dataWriterWriteInto(DataWriterCtx* ctx, const uint8_t* data, uint32_t length);
