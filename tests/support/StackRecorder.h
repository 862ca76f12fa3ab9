#pragma once

#include "CommunicationStack.h"
#include "PtyPair.h"

#include <QByteArray>
#include <QList>

#include <utility>

// A real stack on a bare pseudo-terminal that records every command handed to it and lets the test
// answer them as the board would, without a board: the exact payloads of a controller, and its
// reactions to any reply, valid or not.
class StackRecorder
{
public:
    struct Sent {
        int seq = -1;
        int command = -1;
        QByteArray payload;
    };

    StackRecorder()
        : ready(pty.isOpen() && stack.connectTo(pty.slavePath()))
    {
        QObject::connect(&stack, &Communication::Stack::dataToTransmit, &stack,
                         [this](int seq, int command, QByteArray payload) { sent.append({seq, command, payload}); });
    }

    bool isReady() const { return ready; }

    // Every command since the last call, in sending order.
    QList<Sent> take()
    {
        pty.readAvailable(); // the line's far end is nobody: keep its buffer empty
        return std::exchange(sent, {});
    }
    QList<int> takeCommands()
    {
        QList<int> commands;
        for (const Sent& command : take())
            commands.append(command.command);
        return commands;
    }

    // A reply to `request`, as the stack hands board replies out.
    void reply(const Sent& request, const QByteArray& payload, ResponseStatus status = RESPONSE_SUCCESS)
    {
        emit stack.applicationFrameResponse(request.command, request.seq, status, payload);
    }

private:
    PtyPair pty; // first: the line outlives the stack on it

public:
    Communication::Stack stack;

private:
    bool ready;
    QList<Sent> sent;
};
