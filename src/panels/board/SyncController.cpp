#include "board/SyncController.h"

#include "CmdNames.h"
#include "CommunicationStack.h"
#include "PayloadFields.h"
#include "playback/PlaybackController.h"
#include "utils2.h"

namespace {

// Enable byte, the leading slot's client id, the feedback name and the slot ids, each of the
// last three after its 16-bit length.
QByteArray enableSyncPayload(bool on, const QByteArray& ids)
{
    const unsigned char leader = ids.isEmpty() ? 0 : static_cast<unsigned char>(ids.at(0));
    QByteArray payload = byteField(on ? 1 : 0);
    payload += nameField(PlaybackController::getHFEMClientId(leader));
    payload += nameField(PlaybackController::DEFAULT_FEEDBACK_NAME);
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
