#pragma once

#include "EventCommandHandler.h"

#include <cstdint>

class IListenerCallback;

namespace EventCmd {

struct WaveDoneResults {
    bool done = false;
    std::uint8_t state = 0;
};

// Event 29: a waveform playback has ended. The result is kept for `getResult` and the
// callback, when one is set, is told that it has arrived.
class WaveDone : public AbstractEventHandler
{
    Q_OBJECT

public:
    // `callback` may be null; it must outlive the handler or be disconnected first.
    WaveDone(Communication::Stack* stack, IListenerCallback* callback);

    WaveDoneResults getResult() const { return result; }
    // Later events are still parsed and kept, but nobody is told.
    void disconnectListener() { callback = nullptr; }

protected:
    // An empty payload is ignored; a missing state byte reads as 0.
    void processSpecificData(QByteArray payload) override;

private:
    static constexpr std::uint8_t donePosition = 0;
    static constexpr std::uint8_t statePosition = 1;

    IListenerCallback* callback;
    WaveDoneResults result;
};

} // namespace EventCmd
