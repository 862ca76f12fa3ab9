/*
 * Asks the board to switch application mode, sending the mode as a 16-bit value in two bytes; the
 * reply's payload is not read.
 */
#include "ChangeModeCommand.h"

#include "utils2.h"

namespace QueryCmd {

ChangeModeCommand::ChangeModeCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_CHANGE_MODE, stack, true)
{
}

void ChangeModeCommand::changeMode(ApplicationMode mode)
{
    sendRequest(UInt16toArray2Byte(static_cast<uint16_t>(mode)));
}

void ChangeModeCommand::processSpecificData(QByteArray)
{
}

} // namespace QueryCmd
