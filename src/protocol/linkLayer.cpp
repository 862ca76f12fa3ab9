#include "linkLayer.h"

#include "byteArray.h"
#include "byteOrder.h"
#include "fastCrc.h"
#include "layerPool.h"

#include <cstring>

namespace {

constexpr uint16_t crcInitialValue = 0xFFFF;

struct LinkLayerInstance {
    bool initialised;
    LayerHandle upper;
    LayerHandle lower;
    // The frame being received, from its start byte on. Kept whole so that a
    // rejected frame can be searched again for a start byte.
    ByteArray received;
    uint8_t receiveBuffer[LINK_MAX_FRAME];
    // Separate from the receive side: the upper layer answers frames from
    // inside linkLayerDecode.
    uint8_t sendBuffer[LINK_MAX_FRAME];
    LayerInterface iface;
};

LinkLayerInstance linkPool[2];

bool isValidPayloadLength(uint32_t length)
{
    return length >= 1 && length <= LINK_MAX_PAYLOAD;
}

uint32_t announcedPayloadLength(const ByteArray& received)
{
    return beToH16(received.buffer + 1);
}

// Drops the received bytes before the first start byte at or after `from`.
void discardUntilStartByte(ByteArray& received, uint32_t from)
{
    const void* found = from < received.size
        ? std::memchr(received.buffer + from, LINK_START_BYTE, received.size - from)
        : nullptr;
    if (!found) {
        byteArrayClearBuffer(&received);
        return;
    }
    const uint32_t start = static_cast<uint32_t>(static_cast<const uint8_t*>(found) - received.buffer);
    std::memmove(received.buffer, received.buffer + start, received.size - start);
    received.size -= start;
}

// How many more bytes the frame being received needs before it can be judged.
uint32_t bytesStillNeeded(const ByteArray& received)
{
    if (received.size < LINK_HEADER_SIZE)
        return LINK_HEADER_SIZE - received.size;
    return LINK_HEADER_SIZE + announcedPayloadLength(received) + LINK_CRC_SIZE - received.size;
}

bool hasMatchingCrc(const uint8_t* payload, uint32_t length)
{
    return fastCRC16(crcInitialValue, payload, length) == beToH16(payload + length);
}

// Delivers or rejects every frame that the bytes held so far complete. A
// rejected frame (bad length or CRC) gives up only its start byte: the bytes
// after it may hold the start of the next good frame. Returns false when the
// instance was freed from inside the upper layer.
bool settleReceivedFrames(LinkLayerInstance& link)
{
    ByteArray& received = link.received;
    while (received.size >= LINK_HEADER_SIZE) {
        const uint32_t length = announcedPayloadLength(received);
        if (!isValidPayloadLength(length)) {
            discardUntilStartByte(received, 1);
            continue;
        }
        const uint32_t frameSize = LINK_HEADER_SIZE + length + LINK_CRC_SIZE;
        if (received.size < frameSize)
            return true;
        const uint8_t* payload = received.buffer + LINK_HEADER_SIZE;
        if (!hasMatchingCrc(payload, length)) {
            discardUntilStartByte(received, 1);
            continue;
        }
        if (link.upper && link.upper->decode)
            link.upper->decode(link.upper, payload, length);
        if (!link.initialised)
            return false;
        discardUntilStartByte(received, frameSize);
    }
    return true;
}

} // namespace

LayerHandle linkLayerInit(LayerHandle lower)
{
    LinkLayerInstance* link = freeLayerInstance(linkPool);
    if (!link)
        return nullptr;
    link->initialised = byteArrayInit(&link->received, LINK_MAX_FRAME, link->receiveBuffer);
    if (!link->initialised)
        return nullptr;
    link->upper = nullptr;
    link->lower = lower;
    link->iface = LayerInterface{linkLayerEncode, linkLayerDecode, linkLayerConnectUpper, linkLayerDelete};
    return &link->iface;
}

int linkLayerConnectUpper(LayerHandle handle, LayerHandle upper)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link)
        return -1;
    link->upper = upper;
    return 0;
}

bool linkLayerEncode(LayerHandle handle, const uint8_t* payload, uint32_t length)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link || length > LINK_MAX_PAYLOAD || (!payload && length > 0))
        return false;
    if (!link->lower || !link->lower->encode)
        return false;
    uint8_t* frame = link->sendBuffer;
    frame[0] = LINK_START_BYTE;
    htoBe16(static_cast<uint16_t>(length), frame + 1);
    if (length > 0)
        std::memcpy(frame + LINK_HEADER_SIZE, payload, length);
    htoBe16(fastCRC16(crcInitialValue, payload, length), frame + LINK_HEADER_SIZE + length);
    return link->lower->encode(link->lower, frame, LINK_HEADER_SIZE + length + LINK_CRC_SIZE);
}

bool linkLayerDecode(LayerHandle handle, const uint8_t* data, uint32_t length)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link || !link->upper || (!data && length > 0))
        return false;
    ByteArray& received = link->received;
    while (length > 0) {
        if (received.size == 0) {
            const void* start = std::memchr(data, LINK_START_BYTE, length);
            if (!start)
                return true;
            const uint32_t skipped = static_cast<uint32_t>(static_cast<const uint8_t*>(start) - data);
            data += skipped;
            length -= skipped;
        }
        const uint32_t needed = bytesStillNeeded(received);
        const uint32_t taken = byteArrayAppend(&received, data, length < needed ? length : needed);
        data += taken;
        length -= taken;
        if (!settleReceivedFrames(*link))
            return true;
    }
    return true;
}

bool linkLayerDelete(LayerHandle handle)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link)
        return false;
    *link = LinkLayerInstance{};
    return true;
}
