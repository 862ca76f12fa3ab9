#pragma once

#include "dataReader.h"
#include "dataWriter.h"
#include "layerInterface.h"

#include <cstdint>

// Application frame: protocol byte, sequence number, flags (bit 0 response,
// bits 1-3 status of a response, bits 4-7 zero), command id, payload size
// (u16 big-endian), payload.
constexpr uint8_t APPLICATION_PROTOCOL_BYTE = 0x10;
constexpr uint32_t APPLICATION_HEADER_SIZE = 6;
constexpr uint32_t APPLICATION_MAX_PAYLOAD = 1644;

struct ApplicationFrame {
    uint8_t protocol;
    uint8_t sequenceNumber;
    bool isResponse;
    uint8_t status;  // response status, 0 to 5; 0 for a query
    uint8_t commandId;
    uint32_t payloadSize;
    const uint8_t* payload;  // inside the receive buffer: valid only during the callback
};

using ApplicationResponseCallback = void (*)(void* context, const ApplicationFrame* frame);
// Handles a query that the board sent on its own. `reader` covers the query's
// payload, `writer` the answer's; the low 3 bits of the result are the answer's status.
using ApplicationQueryHandler = uint8_t (*)(void* context, const ApplicationFrame* frame,
                                            DataReaderCtx* reader, DataWriterCtx* writer);

// Takes one of the two application-layer instances and connects it above
// `lower`; null when both are in use or `lower` refuses the connection.
LayerHandle applicationLayerInit(LayerHandle lower);

bool applicationLayerRegisterResponse(LayerHandle app, ApplicationResponseCallback callback, void* context);
bool applicationLayerRegisterQueryHandler(LayerHandle app, ApplicationQueryHandler handler, void* context);

// Sends a query; nothing waits for the reply. Refuses a payload above
// APPLICATION_MAX_PAYLOAD; otherwise returns the lower layer's result.
bool applicationLayerSendCommandAsynch(LayerHandle app, uint8_t commandId, uint8_t sequenceNumber,
                                       const uint8_t* payload, uint32_t size);

// Decodes one payload of the lower layer: a response goes to the response
// callback, a query to the query handler, whose answer is sent before this
// returns. Malformed frames are dropped.
bool applicationDecoder(LayerHandle app, const uint8_t* data, uint32_t length);

// Frees the instance together with the lower layer (through its remove);
// stays in use when the lower layer refuses.
bool applicationLayerDelete(LayerHandle app);
