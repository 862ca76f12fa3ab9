#include "linkLayer.h"

#include "byteArray.h"
#include "byteOrder.h"
#include "fastCrc.h"
#include "layerPool.h"

#include <cstring>

// The decoder runs once per call for every byte when the serial line hands them up one at a time,
// and over every byte of a busy line otherwise: the per-call path below stays inside this file,
// and frames that lie whole inside a chunk are checked and delivered where they lie, uncopied.

namespace {

constexpr uint16_t crcInitialValue = 0xFFFF;

struct LinkLayerInstance {
    bool initialised;
    LayerHandle upper;
    LayerHandle lower;
    // A frame that began in an earlier chunk, from its start byte on. Kept whole so that a
    // rejected frame can be searched again for a start byte.
    ByteArray held;
    // What the held frame needs in all before it can be judged: its header until the length is
    // known, then the whole frame.
    uint32_t heldTarget;
    uint8_t receiveBuffer[LINK_MAX_FRAME];
    // Separate from the receive side: the upper layer answers frames from
    // inside linkLayerDecode.
    uint8_t sendBuffer[LINK_MAX_FRAME];
    LayerInterface iface;
};

LinkLayerInstance linkPool[2];

inline bool isValidPayloadLength(uint32_t length)
{
    return length - 1 < LINK_MAX_PAYLOAD;  // 1 to LINK_MAX_PAYLOAD
}

inline uint32_t frameSizeFor(uint32_t payloadLength)
{
    return LINK_HEADER_SIZE + payloadLength + LINK_CRC_SIZE;
}

// `frame` starts at the start byte and holds the whole frame.
inline bool hasMatchingCrc(const uint8_t* frame, uint32_t payloadLength)
{
    const uint8_t* payload = frame + LINK_HEADER_SIZE;
    return fastCRC16(crcInitialValue, payload, payloadLength) == beToH16(payload + payloadLength);
}

inline const uint8_t* findStartByte(const uint8_t* from, const uint8_t* end)
{
    const void* found = std::memchr(from, LINK_START_BYTE, static_cast<size_t>(end - from));
    return found ? static_cast<const uint8_t*>(found) : end;
}

// False when the upper layer freed the instance from inside the call.
inline bool deliver(LinkLayerInstance& link, const uint8_t* frame, uint32_t payloadLength)
{
    if (link.upper->decode)
        link.upper->decode(link.upper, frame + LINK_HEADER_SIZE, payloadLength);
    return link.initialised;
}

// Drops the held bytes before the first start byte at or after `from`.
void discardHeldUntilStartByte(ByteArray& held, uint32_t from)
{
    const uint8_t* end = held.buffer + held.size;
    const uint8_t* start = from < held.size ? findStartByte(held.buffer + from, end) : end;
    const uint32_t kept = static_cast<uint32_t>(end - start);
    if (kept > 0)
        std::memmove(held.buffer, start, kept);
    held.size = kept;
}

// Delivers or rejects every frame that the held bytes complete. A rejected frame (bad length or
// CRC) gives up only its start byte: the bytes after it may hold the start of the next good
// frame. Leaves an incomplete frame or nothing held. False when the instance was freed from
// inside the upper layer.
bool settleHeldBytes(LinkLayerInstance& link)
{
    ByteArray& held = link.held;
    while (held.size >= LINK_HEADER_SIZE) {
        const uint32_t length = beToH16(held.buffer + 1);
        if (!isValidPayloadLength(length)) {
            discardHeldUntilStartByte(held, 1);
            continue;
        }
        const uint32_t frameSize = frameSizeFor(length);
        if (held.size < frameSize) {
            link.heldTarget = frameSize;
            return true;
        }
        if (!hasMatchingCrc(held.buffer, length)) {
            discardHeldUntilStartByte(held, 1);
            continue;
        }
        if (!deliver(link, held.buffer, length))
            return false;
        discardHeldUntilStartByte(held, frameSize);
    }
    link.heldTarget = LINK_HEADER_SIZE;
    return true;
}

// Feeds the held frame what it still needs from the chunk; returns the first byte not taken.
// Sets `freed` when the upper layer freed the instance.
inline const uint8_t* continueHeldFrame(LinkLayerInstance& link, const uint8_t* data, const uint8_t* end, bool& freed)
{
    ByteArray& held = link.held;
    const uint32_t needed = link.heldTarget - held.size;
    const uint32_t available = static_cast<uint32_t>(end - data);
    const uint32_t taken = available < needed ? available : needed;
    if (taken == 1)
        held.buffer[held.size] = *data;
    else
        std::memcpy(held.buffer + held.size, data, taken);
    held.size += taken;
    if (taken < needed)
        return end;
    freed = !settleHeldBytes(link);
    return data + taken;
}

// Decodes the frames that lie whole inside the chunk where they are, and holds the start of the
// one that runs past its end. Sets `freed` when the upper layer freed the instance.
void decodeInPlace(LinkLayerInstance& link, const uint8_t* data, const uint8_t* end, bool& freed)
{
    for (;;) {
        data = findStartByte(data, end);
        const uint32_t available = static_cast<uint32_t>(end - data);
        if (available == 0)
            return;
        uint32_t target = LINK_HEADER_SIZE;
        if (available >= LINK_HEADER_SIZE) {
            const uint32_t length = beToH16(data + 1);
            if (!isValidPayloadLength(length)) {
                ++data;
                continue;
            }
            target = frameSizeFor(length);
            if (available >= target) {
                if (!hasMatchingCrc(data, length)) {
                    ++data;
                    continue;
                }
                if (!deliver(link, data, length)) {
                    freed = true;
                    return;
                }
                data += target;
                continue;
            }
        }
        std::memcpy(link.held.buffer, data, available);
        link.held.size = available;
        link.heldTarget = target;
        return;
    }
}

// Kept out of linkLayerDecode, so that its one-byte path saves no registers and ends in a jump
// here when the byte completes something.
[[gnu::noinline]] bool decodeChunk(LinkLayerInstance& link, const uint8_t* data, uint32_t length)
{
    const uint8_t* const end = data + length;
    bool freed = false;
    while (link.held.size > 0) {
        data = continueHeldFrame(link, data, end, freed);
        if (freed || data == end)
            return true;
    }
    decodeInPlace(link, data, end, freed);
    return true;
}

} // namespace

LayerHandle linkLayerInit(LayerHandle lower)
{
    LinkLayerInstance* link = freeLayerInstance(linkPool);
    if (!link)
        return nullptr;
    link->initialised = byteArrayInit(&link->held, LINK_MAX_FRAME, link->receiveBuffer);
    if (!link->initialised)
        return nullptr;
    link->heldTarget = LINK_HEADER_SIZE;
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
    return link->lower->encode(link->lower, frame, frameSizeFor(length));
}

bool linkLayerDecode(LayerHandle handle, const uint8_t* data, uint32_t length)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link || !link->upper || (!data && length > 0))
        return false;
    // The common call on a line that hands bytes up one at a time: a held frame takes them and
    // is still incomplete.
    ByteArray& held = link->held;
    if (held.size > 0 && length < link->heldTarget - held.size) {
        if (length == 1)
            held.buffer[held.size] = *data;
        else
            std::memcpy(held.buffer + held.size, data, length);
        held.size += length;
        return true;
    }
    return decodeChunk(*link, data, length);
}

bool linkLayerLineQuiet(LayerHandle handle)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link)
        return false;
    while (link->held.size > 0) {
        discardHeldUntilStartByte(link->held, 1);
        if (!settleHeldBytes(*link))
            return true;
    }
    return true;
}

bool linkLayerDiscardReceived(LayerHandle handle)
{
    LinkLayerInstance* link = layerInstanceFromHandle(linkPool, handle);
    if (!link)
        return false;
    byteArrayClearBuffer(&link->held);
    link->heldTarget = LINK_HEADER_SIZE;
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
