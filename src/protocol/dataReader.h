#pragma once

#include <cstdint>

// Cursor over a received payload. A read that lacks bytes sets `error`, which
// stays set until the context is initialised again, and moves nothing.
struct DataReaderCtx {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
    bool error;
};

bool dataReaderInitCtx(DataReaderCtx* ctx, const uint8_t* data, uint32_t size);
// A bool is read as the raw byte; callers treat non-zero as true.
bool dataReaderReadBool(DataReaderCtx* ctx, uint8_t* value);
bool dataReaderReadUint8(DataReaderCtx* ctx, uint8_t* value);
bool dataReaderReadUint16(DataReaderCtx* ctx, uint16_t* value);
bool dataReaderReadUint32(DataReaderCtx* ctx, uint32_t* value);
bool dataReaderReadInt32(DataReaderCtx* ctx, int32_t* value);
// Signed 16-bit count of hundredths (voltages, frequencies).
bool dataReaderReadFloat16(DataReaderCtx* ctx, float* value);
// u16 length n, then n bytes, stored NUL-terminated: n must be below
// `bufferSize`. A string that does not fit fails without setting the error
// flag, leaving the cursor behind the length field.
bool dataReaderReadString(DataReaderCtx* ctx, char* buffer, uint32_t bufferSize);
// u16 count in front of a list of records.
bool dataReaderReadArraySize(DataReaderCtx* ctx, uint32_t* count);
uint32_t dataReaderGetSizeRemaining(const DataReaderCtx* ctx);
bool dataReaderIsEmpty(const DataReaderCtx* ctx);
