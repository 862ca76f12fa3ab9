/*
 * Base wiring for board events: each handler subscribes to every query frame the stack emits and
 * passes on only the payload of frames whose id matches its own.
 */
#include "EventCommandHandler.h"

#include "CommunicationStack.h"

#include <iostream>

namespace EventCmd {

AbstractEventHandler::AbstractEventHandler(CommandId id, Communication::Stack* stack)
    : stack(stack)
    , id(id)
{
    connect(stack, &Communication::Stack::applicationFrameQuery, this, &AbstractEventHandler::processApplicationFrame);
}

void AbstractEventHandler::processApplicationFrame(int commandId, int, QByteArray payload)
{
    if (commandId != static_cast<int>(id))
        return;
    std::cout << "Event received : " << id << std::endl;
    processSpecificData(payload);
}

} // namespace EventCmd
