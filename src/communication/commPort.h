#pragma once

#include "layerInterface.h"

#include <cstdint>

class SerialController;

// Adapter through which the plain-function link layer sends its frames to the serial line.
// Its handle fills `encode` (send) and `remove` of the operations record.
LayerHandle commPortInit(SerialController* controller);
bool commPortSend(LayerHandle handle, const uint8_t* data, uint32_t length);
bool commPortDelete(LayerHandle handle);
