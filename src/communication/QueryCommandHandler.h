#pragma once

#include "CmdNames.h"
#include "ResponseStatus.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace Communication {
class Stack;
}

namespace QueryCmd {

// Base of every command the program sends and the board answers: it remembers the sequence
// number of its last request and picks that reply out of all replies on the stack.
class AbstractQueryHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int timeoutMs = 10000;

    AbstractQueryHandler(CommandId id, Communication::Stack* stack, bool useTimeout);

    CommandId commandId() const { return id; }
    // True from a request until its reply arrives or its time-out fires.
    bool isTimeoutRunning() const { return timer.isActive(); }
    // Forgets the request in flight, for a line that closes: its time-out does not fire and a
    // late reply to it is not taken.
    virtual void cancel();

public slots:
    // Sends the command with an empty payload.
    virtual void request();

signals:
    void requestTimeout();
    void requestError(ResponseStatus status);

protected:
    virtual void handleRequestError(ResponseStatus status);
    virtual void processSpecificData(QByteArray payload) = 0;

    void sendRequest(QByteArray payload);

    Communication::Stack* stack;

private slots:
    void processApplicationFrame(int commandId, int seqId, ResponseStatus status, QByteArray payload);
    void timeout();

private:
    QTimer timer;
    int timeoutValue = timeoutMs;
    bool useTimeout;
    CommandId id;
    uint8_t sequenceNumber = 0;
    // A handler that has sent nothing yet takes no reply as its own.
    bool requestSent = false;
};

} // namespace QueryCmd
