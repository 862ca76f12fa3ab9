/*
 * Sends the board's save, load and reset commands with empty payloads. A reset is followed by a
 * load, and each load then tells listeners which slot ids to read back.
 */
#include "board/MemoryController.h"

#include "CmdNames.h"
#include "CommunicationStack.h"

MemoryController::MemoryController(Communication::Stack& stack)
    : stack(stack)
{
}

void MemoryController::saveConfig(const QByteArray&)
{
    stack.request(CMD_SAVE_CONFIG, QByteArray());
}

void MemoryController::loadConfig(const QByteArray& ids)
{
    stack.request(CMD_LOAD_CONFIG, QByteArray());
    emit loadConfigToggled(ids);
}

void MemoryController::resetConfig(const QByteArray& ids)
{
    stack.request(CMD_RESET_CONFIG, QByteArray());
    loadConfig(ids);
}
