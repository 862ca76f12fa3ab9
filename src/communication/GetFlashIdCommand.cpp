/*
 * Asks the test firmware for the flash identification and assembles the four reply bytes into one
 * number for the signal and the listener.
 */
#include "GetFlashIdCommand.h"

#include "MfgListener.h"

namespace QueryCmd {

GetFlashId::GetFlashId(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_FLASH_TEST, stack, true)
{
    // Signal spies and queued connections look the argument type up by this name.
    qRegisterMetaType<uint32_t>("uint32_t");
}

void GetFlashId::request(ICommandListener<unsigned int>* given)
{
    keepListener(listener, given);
    sendRequest(QByteArray());
}

void GetFlashId::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    if (payload.size() != idSize) {
        if (listener)
            listener->onFailure();
        return;
    }
    uint32_t id = 0;
    for (char byte : payload)
        id = id << 8 | static_cast<uint8_t>(byte);
    emit flashIdReceived(id);
    if (listener)
        listener->onSuccess(id);
}

} // namespace QueryCmd
