#pragma once

#include "layerInterface.h"

#include <cstdint>

// Link frame: start byte, payload length (u16 big-endian, 1 to LINK_MAX_PAYLOAD),
// payload, CRC-16 of the payload (u16 big-endian). No escaping: a start byte
// value inside a frame is ordinary data.
constexpr uint8_t LINK_START_BYTE = 0xE7;
constexpr uint32_t LINK_MAX_PAYLOAD = 1650;
constexpr uint32_t LINK_HEADER_SIZE = 3;
constexpr uint32_t LINK_CRC_SIZE = 2;
constexpr uint32_t LINK_MAX_FRAME = LINK_HEADER_SIZE + LINK_MAX_PAYLOAD + LINK_CRC_SIZE;
static_assert(LINK_MAX_FRAME == 1655, "largest link frame");

// Takes one of the two link-layer instances; null when both are in use.
// `lower`'s encode is its send operation; it is not called before an encode.
LayerHandle linkLayerInit(LayerHandle lower);

// Connects the layer that receives the decoded payloads. 0 on success,
// non-zero for an unknown handle.
int linkLayerConnectUpper(LayerHandle link, LayerHandle upper);

// Frames `payload` and hands the whole frame to the lower layer in one call.
// Refuses a payload above LINK_MAX_PAYLOAD; otherwise returns the lower layer's result.
bool linkLayerEncode(LayerHandle link, const uint8_t* payload, uint32_t length);

// Consumes a chunk of the received byte stream. Frames may be split across any
// number of calls; each CRC-correct payload goes to the upper layer's decode,
// valid only during that call. False when there is no upper layer yet.
bool linkLayerDecode(LayerHandle link, const uint8_t* data, uint32_t length);

// The serial line has been quiet for a while, so a frame still incomplete will
// never be completed: it was a false start (noise, or a start byte value inside
// a corrupted frame) whose announced length swallowed the frames behind it.
// Gives up its start byte and searches the held bytes again, delivering the
// good frames among them, until nothing incomplete is held. False for an
// unknown handle.
bool linkLayerLineQuiet(LayerHandle link);

// Forgets the bytes of a frame being received, unread: the line they came
// from was closed, and the next line's bytes must not complete that frame.
bool linkLayerDiscardReceived(LayerHandle link);

// Frees the instance.
bool linkLayerDelete(LayerHandle link);
