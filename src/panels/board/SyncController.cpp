#include "board/SyncController.h"

#include "CmdNames.h"
#include "CommunicationStack.h"
#include "utils2.h"

#include <string>

namespace {

QByteArray lengthPrefixed(const std::string& text)
{
    return UInt16toArray2Byte(uint16_t(text.size())) + QByteArray::fromStdString(text);
}

// The name under which the leading slot's playback controller stores its waveforms.
std::string clientIdOfSlot(unsigned char slotId)
{
    return "PlaybackController-" + std::to_string(slotId);
}

// Enable byte, the leading slot's client id, the feedback name and the slot ids, each of the
// last three after its 16-bit length.
QByteArray enableSyncPayload(bool on, const QByteArray& ids)
{
    const unsigned char leader = ids.isEmpty() ? 0 : static_cast<unsigned char>(ids.at(0));
    QByteArray payload(1, on ? 1 : 0);
    payload += lengthPrefixed(clientIdOfSlot(leader));
    payload += lengthPrefixed("default");
    payload += UInt16toArray2Byte(uint16_t(ids.size()));
    payload += ids;
    return payload;
}

} // namespace

SyncController::SyncController(Communication::Stack& stack)
    : stack(stack)
{
}

void SyncController::enableSync(bool on, QByteArray ids)
{
    stack.request(CMD_ENABLE_SYNC, enableSyncPayload(on, ids));
    emit syncToggled(on, ids);
}

void SyncController::setSyncButton(bool state)
{
    emit activateSync(state);
}
