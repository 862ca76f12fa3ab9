/*
 * Turns the board's change-mode event into a dkModeChanged signal that carries the mode read from
 * the start of the payload.
 */
#include "ChangeModeEventHandler.h"

#include "dataReader.h"

namespace EventCmd {

ChangeModeEventHandler::ChangeModeEventHandler(Communication::Stack* stack)
    : AbstractEventHandler(CMD_CHANGE_MODE_EVENT, stack)
{
}

void ChangeModeEventHandler::processSpecificData(QByteArray payload)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    uint16_t mode = 0;
    // A payload shorter than two bytes fails the read, so no signal is emitted for it.
    if (dataReaderReadUint16(&reader, &mode))
        emit dkModeChanged(static_cast<ApplicationMode>(mode));
}

} // namespace EventCmd
