/*
 * Requests the board information and emits what Board::parseBoardInformation makes of each reply's
 * payload through dataReady.
 */
#include "BoardInformationCommand.h"

#include "IdentificationReplies.h"

namespace QueryCmd {

BoardInformation::BoardInformation(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_GET_BOARD_INFORMATION, stack, true)
{
}

void BoardInformation::processSpecificData(QByteArray payload)
{
    emit dataReady(Board::parseBoardInformation(payload));
}

} // namespace QueryCmd
