/*
 * Application layer of the board protocol, sitting above one lower layer. Init takes one of two
 * instances and hands out the address of its interface as the handle. Outgoing queries are built
 * in the instance's sendBuffer by writeHeader and passed to the lower layer's encode. Incoming
 * payloads reach applicationDecoder: parseFrame checks the header, responses go to the registered
 * callback, and queries go to the handler, whose answer is built in the same sendBuffer and sent
 * before the decoder returns. Callbacks are registered after init; without them frames of that
 * kind are refused.
 */
#include "applicationLayer.h"

#include "byteOrder.h"
#include "layerPool.h"

#include <cstring>

namespace {

// These constants describe the flags byte: bit 0 marks a response, bits 1 to 3 hold the status,
// and bits 4 to 7 must be zero.
constexpr uint8_t responseFlag = 0x01;
constexpr uint8_t statusMask = 0x07;
constexpr uint8_t reservedFlagBits = 0xF0;
// Status values 6 and 7 fit in the three bits but are rejected.
constexpr uint8_t highestResponseStatus = 5;
// 6 + 1644 = 1650 bytes: one full frame, header included.
constexpr uint32_t maxApplicationFrame = APPLICATION_HEADER_SIZE + APPLICATION_MAX_PAYLOAD;

struct ApplicationLayerInstance {
    bool initialised;
    LayerHandle lower;
    LayerInterface iface;
    // Requests and answers to board queries are both built here.
    uint8_t sendBuffer[maxApplicationFrame];
    // Both callbacks stay null until registered; the decoder then refuses frames of that kind.
    ApplicationResponseCallback responseCallback;
    void* responseContext;
    ApplicationQueryHandler queryHandler;
    void* queryContext;
};

// Storage for the two instances that init can hand out.
ApplicationLayerInstance applicationPool[2];

uint8_t flagsOf(bool isResponse, uint8_t status)
{
    // Example: a response with status 2 gives (2 << 1) | 1 = 0x05, and a query gives 0x00. A
    // handler result of 9 is masked to 1.
    return static_cast<uint8_t>(((status & statusMask) << 1) | (isResponse ? responseFlag : 0));
}

// Every request and every answer passes here: the header goes in with plain stores.
void writeHeader(ApplicationLayerInstance& app, uint8_t sequenceNumber, uint8_t flags, uint8_t commandId,
                 uint32_t payloadSize)
{
    uint8_t* header = app.sendBuffer;
    header[0] = APPLICATION_PROTOCOL_BYTE;
    header[1] = sequenceNumber;
    header[2] = flags;
    header[3] = commandId;
    // The size is cut to 16 bits; callers keep it at most 1644, which fits.
    htoBe16(static_cast<uint16_t>(payloadSize), header + 4);
}

bool sendDown(const ApplicationLayerInstance& app, uint32_t frameSize)
{
    // A lower layer without encode makes the send fail instead of calling through a null pointer.
    return app.lower->encode && app.lower->encode(app.lower, app.sendBuffer, frameSize);
}

// Reads and checks the header; false for any malformed frame.
bool parseFrame(const uint8_t* data, uint32_t length, ApplicationFrame* frame)
{
    // The whole header must be present before any field is read.
    if (length < APPLICATION_HEADER_SIZE)
        return false;
    frame->protocol = data[0];
    frame->sequenceNumber = data[1];
    const uint8_t flags = data[2];
    frame->commandId = data[3];
    const uint32_t payloadSize = beToH16(data + 4);
    if (frame->protocol != APPLICATION_PROTOCOL_BYTE || (flags & reservedFlagBits) != 0)
        return false;
    frame->isResponse = (flags & responseFlag) != 0;
    // A query's status bits are not checked; its status is always reported as 0.
    frame->status = frame->isResponse ? static_cast<uint8_t>((flags >> 1) & statusMask) : 0;
    // The declared size must equal the bytes after the header: a 10-byte frame needs a size of 4.
    // Length is at least 6 here, so the subtraction cannot wrap.
    if (frame->status > highestResponseStatus || length - APPLICATION_HEADER_SIZE != payloadSize)
        return false;
    frame->payloadSize = payloadSize;
    // The payload is not copied; it points into the caller's data.
    frame->payload = data + APPLICATION_HEADER_SIZE;
    return true;
}

void answerQuery(ApplicationLayerInstance& app, const ApplicationFrame& query)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, query.payload, query.payloadSize);
    DataWriterCtx payloadWriter;
    // The answer's payload is written straight after the header in sendBuffer and cannot exceed
    // APPLICATION_MAX_PAYLOAD.
    dataWriterInitCtx(&payloadWriter, app.sendBuffer + APPLICATION_HEADER_SIZE, APPLICATION_MAX_PAYLOAD);
    const uint8_t status = app.queryHandler(app.queryContext, &query, &reader, &payloadWriter);
    const uint32_t answerSize = dataWriterGetSize(&payloadWriter);
    // The answer repeats the query's sequence number and command id, with the response flag and
    // the handler's status.
    writeHeader(app, query.sequenceNumber, flagsOf(true, status), query.commandId, answerSize);
    // The result of sending the answer is not used; the decoder reports true either way.
    sendDown(app, APPLICATION_HEADER_SIZE + answerSize);
}

} // namespace

LayerHandle applicationLayerInit(LayerHandle lower)
{
    if (!lower || !lower->connectUpper)
        return nullptr;
    ApplicationLayerInstance* app = freeLayerInstance(applicationPool);
    if (!app)
        return nullptr;
    app->initialised = true;
    app->lower = lower;
    // Only the decoder and the delete entries are filled; the rest stay null.
    app->iface = LayerInterface{nullptr, applicationDecoder, nullptr, applicationLayerDelete};
    if (lower->connectUpper(lower, &app->iface) != 0) {
        *app = ApplicationLayerInstance{};
        return nullptr;
    }
    return &app->iface;
}

bool applicationLayerRegisterResponse(LayerHandle handle, ApplicationResponseCallback callback, void* context)
{
    ApplicationLayerInstance* app = layerInstanceFromHandle(applicationPool, handle);
    // A null callback is refused; registering again replaces the earlier one.
    if (!app || !callback)
        return false;
    app->responseCallback = callback;
    app->responseContext = context;
    return true;
}

bool applicationLayerRegisterQueryHandler(LayerHandle handle, ApplicationQueryHandler handler, void* context)
{
    ApplicationLayerInstance* app = layerInstanceFromHandle(applicationPool, handle);
    if (!app || !handler)
        return false;
    app->queryHandler = handler;
    app->queryContext = context;
    return true;
}

bool applicationLayerSendCommandAsynch(LayerHandle handle, uint8_t commandId, uint8_t sequenceNumber,
                                       const uint8_t* payload, uint32_t size)
{
    ApplicationLayerInstance* app = layerInstanceFromHandle(applicationPool, handle);
    // A null payload is accepted only with size 0.
    if (!app || size > APPLICATION_MAX_PAYLOAD || (!payload && size > 0))
        return false;
    writeHeader(*app, sequenceNumber, flagsOf(false, 0), commandId, size);
    if (size > 0)
        std::memcpy(app->sendBuffer + APPLICATION_HEADER_SIZE, payload, size);
    return sendDown(*app, APPLICATION_HEADER_SIZE + size);
}

bool applicationDecoder(LayerHandle handle, const uint8_t* data, uint32_t length)
{
    ApplicationLayerInstance* app = layerInstanceFromHandle(applicationPool, handle);
    // The frame is zeroed first, so fields that parseFrame never reaches hold 0.
    ApplicationFrame frame{};
    if (!app || !data || !parseFrame(data, length, &frame))
        return false;
    if (frame.isResponse) {
        if (!app->responseCallback)
            return false;
        app->responseCallback(app->responseContext, &frame);
        return true;
    }
    if (!app->queryHandler)
        return false;
    answerQuery(*app, frame);
    return true;
}

bool applicationLayerDelete(LayerHandle handle)
{
    ApplicationLayerInstance* app = layerInstanceFromHandle(applicationPool, handle);
    // The instance is freed only when the lower layer has a remove and it succeeds.
    if (!app || !app->lower->remove || !app->lower->remove(app->lower))
        return false;
    *app = ApplicationLayerInstance{};
    return true;
}
