#pragma once

#include "HtolStatus.h"

#include <QObject>

#include <cstdint>

namespace Communication {
class Stack;
}

using Htol::HtolScStatus;

// Sends the rack's run commands: start/stop (100) and reset (101). The board's replies are not
// awaited; the rack reports back through its status events.
class HtolController : public QObject
{
    Q_OBJECT

public:
    using HtolStatus = Htol::HtolStatus;

    // The stack must outlive the controller.
    explicit HtolController(Communication::Stack& stack);

    // Same request as sendReset, for callers outside the signal wiring.
    void reset();
    // The rack firmware takes no per-socket enabling nor saving from the PC; kept so callers
    // written against the full rack interface build.
    void enableCard(uint8_t mbId, uint8_t dutId, bool enable);
    void save();

public slots:
    void sendStartStop(bool play);
    void sendReset();

private:
    Communication::Stack* stack;
};
