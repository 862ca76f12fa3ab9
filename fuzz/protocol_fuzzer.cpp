// Feeds arbitrary bytes through the receive path of the protocol library: the
// link decoder in chunks of varying size with the application layer above it
// (answering board queries), the application decoder directly, and the
// payload reader. Also checks that any payload the link layer frames comes
// back out of a second link decoder unchanged, that the decoder delivers the
// same frames however the bytes are chunked and wherever the line goes quiet,
// and that a quiet or closed line leaves nothing held that could swallow the next frame.

#include "applicationLayer.h"
#include "byteOrder.h"
#include "dataReader.h"
#include "dataWriter.h"
#include "fastCrc.h"
#include "linkLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Serial port stand-in: every frame handed down must be well formed. Keeps the last one.
struct SerialStub {
    LayerInterface iface;  // first member: the handle leads back to the stub
    uint8_t lastFrame[LINK_MAX_FRAME];
    uint32_t lastFrameSize;
};

bool sendFrame(LayerHandle self, const uint8_t* frame, uint32_t length)
{
    SerialStub* serial = reinterpret_cast<SerialStub*>(self);
    require(length >= 5 && length <= LINK_MAX_FRAME && frame[0] == LINK_START_BYTE);
    const uint32_t payloadLength = beToH16(frame + 1);
    require(payloadLength + 5 == length);
    require(fastCRC16(0xFFFF, frame + 3, payloadLength) == beToH16(frame + 3 + payloadLength));
    std::memcpy(serial->lastFrame, frame, length);
    serial->lastFrameSize = length;
    return true;
}

// Upper-layer stand-in for the round trip: keeps what the link layer delivers.
struct PayloadSink {
    LayerInterface iface;  // first member, as above
    const uint8_t* expected;
    uint32_t expectedSize;
    uint32_t deliveries;
};

bool receivePayload(LayerHandle self, const uint8_t* payload, uint32_t length)
{
    PayloadSink* sink = reinterpret_cast<PayloadSink*>(self);
    require(length == sink->expectedSize && std::memcmp(payload, sink->expected, length) == 0);
    ++sink->deliveries;
    return true;
}

// Upper-layer stand-in for the chunking comparison: a fingerprint of every delivery, in order.
struct DeliveryLog {
    LayerInterface iface;  // first member, as above
    uint64_t fingerprint;
    uint32_t deliveries;
};

bool logDelivery(LayerHandle self, const uint8_t* payload, uint32_t length)
{
    DeliveryLog* log = reinterpret_cast<DeliveryLog*>(self);
    uint64_t hash = log->fingerprint ^ length;
    for (uint32_t i = 0; i < length; ++i)
        hash = (hash ^ payload[i]) * 0x100000001B3ull;
    log->fingerprint = hash * 0x100000001B3ull;
    ++log->deliveries;
    return true;
}

volatile uint32_t observed;  // keeps the reads of delivered bytes from being optimised away

void touch(const uint8_t* bytes, uint32_t length)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum += bytes[i];
    observed = sum;
}

void onResponse(void*, const ApplicationFrame* frame)
{
    require(frame->isResponse && frame->status <= 5 && frame->payloadSize <= APPLICATION_MAX_PAYLOAD);
    touch(frame->payload, frame->payloadSize);
}

// Runs the reader over the payload as a parser would, driven by the payload itself.
void exerciseReader(DataReaderCtx* reader)
{
    uint8_t selector = 0;
    while (dataReaderReadUint8(reader, &selector)) {
        const uint32_t before = dataReaderGetSizeRemaining(reader);
        bool read = false;
        uint8_t u8;
        uint16_t u16;
        uint32_t u32;
        int32_t i32;
        float f;
        char text[256];
        switch (selector % 8) {
        case 0: read = dataReaderReadBool(reader, &u8); break;
        case 1: read = dataReaderReadUint16(reader, &u16); break;
        case 2: read = dataReaderReadUint32(reader, &u32); break;
        case 3: read = dataReaderReadInt32(reader, &i32); break;
        case 4: read = dataReaderReadFloat16(reader, &f); break;
        case 5: read = dataReaderReadString(reader, text, sizeof text); break;
        case 6: read = dataReaderReadString(reader, text, selector % 5); break;
        default: read = dataReaderReadArraySize(reader, &u32); break;
        }
        require(dataReaderGetSizeRemaining(reader) <= before);
        if (!read && reader->error)
            return;
    }
}

uint8_t onQuery(void*, const ApplicationFrame* frame, DataReaderCtx* reader, DataWriterCtx* writer)
{
    require(!frame->isResponse && frame->payloadSize <= APPLICATION_MAX_PAYLOAD);
    exerciseReader(reader);
    // Echo the payload back, twice when it fits, so that answers reach the size limit.
    dataWriterWriteInto(writer, frame->payload, frame->payloadSize);
    dataWriterWriteInto(writer, frame->payload, frame->payloadSize);
    dataWriterWriteUint16(writer, static_cast<uint16_t>(frame->payloadSize));
    require(dataWriterGetSize(writer) <= APPLICATION_MAX_PAYLOAD);
    return frame->commandId;
}

SerialStub serial{{sendFrame, nullptr, nullptr, nullptr}, {}, 0};
PayloadSink sink{{nullptr, receivePayload, nullptr, nullptr}, nullptr, 0, 0};

void feedInChunks(LayerHandle link, const uint8_t* data, size_t size, uint8_t seed)
{
    uint32_t state = seed | 1u;
    while (size > 0) {
        state = state * 1103515245u + 12345u;
        const size_t chunk = 1 + (state >> 16) % (seed < 128 ? 8 : 700);
        const size_t taken = chunk < size ? chunk : size;
        require(linkLayerDecode(link, data, static_cast<uint32_t>(taken)));
        data += taken;
        size -= taken;
    }
}

// The line goes quiet every `quietEvery` bytes; between those points the bytes come in chunks of
// 1 to `largestChunk` bytes.
void feedWithQuietSpells(LayerHandle link, const uint8_t* data, size_t size, uint32_t quietEvery,
                         uint32_t largestChunk, uint32_t state)
{
    size_t untilQuiet = quietEvery;
    while (size > 0) {
        state = state * 1103515245u + 12345u;
        size_t taken = 1 + (state >> 16) % largestChunk;
        taken = taken < size ? taken : size;
        taken = taken < untilQuiet ? taken : untilQuiet;
        require(linkLayerDecode(link, data, static_cast<uint32_t>(taken)));
        data += taken;
        size -= taken;
        untilQuiet -= taken;
        if (untilQuiet == 0) {
            require(linkLayerLineQuiet(link));
            untilQuiet = quietEvery;
        }
    }
}

void chunkingMakesNoDifference(const uint8_t* data, size_t size, uint8_t seed)
{
    DeliveryLog wholeChunks{{nullptr, logDelivery, nullptr, nullptr}, 0, 0};
    DeliveryLog singleBytes{{nullptr, logDelivery, nullptr, nullptr}, 0, 0};
    LayerHandle first = linkLayerInit(&serial.iface);
    LayerHandle second = linkLayerInit(&serial.iface);
    require(first && second);
    linkLayerConnectUpper(first, &wholeChunks.iface);
    linkLayerConnectUpper(second, &singleBytes.iface);
    const uint32_t quietEvery = 7 + (seed * 37u) % 2000;
    feedWithQuietSpells(first, data, size, quietEvery, 3000, seed);
    feedWithQuietSpells(second, data, size, quietEvery, 1 + seed % 3, seed);
    require(wholeChunks.deliveries == singleBytes.deliveries && wholeChunks.fingerprint == singleBytes.fingerprint);

    // Quiet on one line, closed on the other, then a good frame: nothing held may swallow it.
    require(linkLayerLineQuiet(first));
    require(linkLayerDiscardReceived(second));
    const uint8_t payload[] = {0x10, LINK_START_BYTE, 0x06, 0x00};
    require(linkLayerEncode(first, payload, sizeof payload));
    const uint32_t before = wholeChunks.deliveries;
    const uint32_t beforeDiscarded = singleBytes.deliveries;
    require(linkLayerDecode(first, serial.lastFrame, serial.lastFrameSize));
    require(linkLayerDecode(second, serial.lastFrame, serial.lastFrameSize));
    require(wholeChunks.deliveries == before + 1 && singleBytes.deliveries == beforeDiscarded + 1);
    require(linkLayerDelete(first) && linkLayerDelete(second));
}

void roundTrip(LayerHandle link, LayerHandle checker, const uint8_t* payload, uint32_t size)
{
    const bool fits = size <= LINK_MAX_PAYLOAD;
    require(linkLayerEncode(link, payload, size) == fits);
    if (!fits || size == 0)
        return;
    sink.expected = payload;
    sink.expectedSize = size;
    sink.deliveries = 0;
    require(linkLayerDecode(checker, serial.lastFrame, serial.lastFrameSize));
    require(sink.deliveries == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t seed = data[0];
    ++data;
    --size;

    chunkingMakesNoDifference(data, size, seed);

    LayerHandle link = linkLayerInit(&serial.iface);
    LayerHandle app = applicationLayerInit(link);
    LayerHandle checker = linkLayerInit(&serial.iface);
    require(link && app && checker);
    require(!linkLayerInit(&serial.iface));
    require(linkLayerConnectUpper(checker, &sink.iface) == 0);
    applicationLayerRegisterResponse(app, onResponse, nullptr);
    applicationLayerRegisterQueryHandler(app, onQuery, nullptr);

    feedInChunks(link, data, size, seed);
    require(linkLayerLineQuiet(link));
    applicationDecoder(app, data, static_cast<uint32_t>(size));
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, data, static_cast<uint32_t>(size));
    exerciseReader(&reader);
    roundTrip(link, checker, data, static_cast<uint32_t>(size));

    require(applicationLayerDelete(app) && linkLayerDelete(checker));
    return 0;
}
