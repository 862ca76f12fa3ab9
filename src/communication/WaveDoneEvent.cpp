/*
 * Parses event 29 into the kept result and then notifies the callback.
 */
#include "WaveDoneEvent.h"

#include "IListenerCallback.h"

namespace EventCmd {

WaveDone::WaveDone(Communication::Stack* stack, IListenerCallback* callback)
    : AbstractEventHandler(CMD_WAVE_DONE, stack)
    , callback(callback)
{
}

void WaveDone::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    // A zero first byte means not done, and payload 01 03 gives done with state 3.
    result.done = payload.at(donePosition) != 0;
    result.state = payload.size() > statePosition ? static_cast<std::uint8_t>(payload.at(statePosition)) : 0;
    if (callback)
        callback->dataReceived();
}

} // namespace EventCmd
