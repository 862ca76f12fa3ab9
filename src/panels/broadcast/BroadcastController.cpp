/*
 * Packs one slot's broadcast settings into Play-Broadcast and Ic-Status-Polling requests on the
 * board's stack; nothing waits for or reads a reply.
 */
#include "broadcast/BroadcastController.h"

#include "CmdNames.h"
#include "CommunicationStack.h"
#include "utils2.h"

BroadcastController::BroadcastController(Communication::Stack& stack, unsigned char slotId)
    : stack(&stack)
    , slotId(slotId)
{
}

void BroadcastController::sendConfig(unsigned char address, unsigned int rate, bool enable)
{
    QByteArray payload;
    // Payload order: slot, enable byte, one-byte register address, then the rate as four bytes.
    payload.append(static_cast<char>(slotId));
    payload.append(static_cast<char>(enable ? 1 : 0));
    payload.append(static_cast<char>(address));
    payload += UInt32toArray4Byte(rate);
    stack->request(CMD_PLAY_BROADCAST, payload);
}

void BroadcastController::enableIcStatusPolling(int state)
{
    stack->request(CMD_IC_STATUS_POLLING, QByteArray(1, static_cast<char>(state == Qt::Checked ? 1 : 0)));
}
