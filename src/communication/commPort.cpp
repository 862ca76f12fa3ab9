/*
 * Wraps a serial controller in the operations record the link layer calls, so each frame it
 * encodes goes straight to the serial line. The handle the layer receives is the record's address,
 * and the delete operation frees the whole adapter.
 */
#include "commPort.h"

#include "serialcontroller.h"

#include <new>

namespace {

struct CommPort {
    LayerInterface operations; // first, so that the handle is the adapter's address
    SerialController* controller;
};

CommPort* adapterOf(LayerHandle handle)
{
    return reinterpret_cast<CommPort*>(handle);
}

} // namespace

LayerHandle commPortInit(SerialController* controller)
{
    if (!controller)
        return nullptr;
    // If allocation fails, this returns null instead of throwing.
    auto* adapter = new (std::nothrow) CommPort{};
    if (!adapter)
        return nullptr;
    adapter->controller = controller;
    adapter->operations.encode = commPortSend;
    adapter->operations.remove = commPortDelete;
    return &adapter->operations;
}

bool commPortSend(LayerHandle handle, const uint8_t* data, uint32_t length)
{
    if (!handle)
        return false;
    adapterOf(handle)->controller->sendData(reinterpret_cast<const char*>(data), static_cast<qint64>(length));
    return true;
}

bool commPortDelete(LayerHandle handle)
{
    if (!handle)
        return false;
    delete adapterOf(handle);
    return true;
}
