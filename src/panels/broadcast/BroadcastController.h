#pragma once

#include <QObject>

namespace Communication {
class Stack;
}

// Sends one chip slot's broadcast commands: which register the board reports, how often, and
// whether it polls the chip's status. The board's replies are not followed up.
class BroadcastController : public QObject
{
    Q_OBJECT

public:
    BroadcastController(Communication::Stack& stack, unsigned char slotId);

    // Play-Broadcast: every `rate` ms the board reports register `address` while `enable`.
    void sendConfig(unsigned char address, unsigned int rate, bool enable);

public slots:
    // Ic-Status-Polling: on for Qt::Checked, off for any other check state.
    void enableIcStatusPolling(int state);

private:
    Communication::Stack* stack;
    unsigned char slotId;
};
