#pragma once

#include "CmdNames.h"

#include <QByteArray>
#include <QObject>

namespace Communication {
class Stack;
}

namespace EventCmd {

// Base of every handler of a frame the board sends on its own. The stack has already answered
// the board by the time the handler runs.
class AbstractEventHandler : public QObject
{
    Q_OBJECT

public:
    AbstractEventHandler(CommandId id, Communication::Stack* stack);

    CommandId commandId() const { return id; }

protected:
    virtual void processSpecificData(QByteArray payload) = 0;

    Communication::Stack* stack;

private slots:
    void processApplicationFrame(int commandId, int seqId, QByteArray payload);

private:
    CommandId id;
};

} // namespace EventCmd
