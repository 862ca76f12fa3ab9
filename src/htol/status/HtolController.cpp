/*
 * Turns the rack's run commands into requests on the communication stack. Start/stop carries one
 * byte, 1 to start and 0 to stop; reset carries an empty payload.
 */
#include "HtolController.h"

#include "CmdNames.h"
#include "CommunicationStack.h"

HtolController::HtolController(Communication::Stack& stack)
    : stack(&stack)
{
}

void HtolController::sendStartStop(bool play)
{
    // No reply is awaited here.
    stack->request(CMD_HTOL_START, QByteArray(1, play ? '\x01' : '\x00'));
}

void HtolController::sendReset()
{
    stack->request(CMD_HTOL_RESET, QByteArray());
}

void HtolController::reset()
{
    sendReset();
}

void HtolController::enableCard(uint8_t, uint8_t, bool)
{
}

void HtolController::save()
{
}
