#pragma once

#include "QueryCommandHandler.h"

class IListenerCallback;

namespace QueryCmd {

// A manufacturing command whose answer is one pass/fail byte: the flag is kept for
// `getResult` and the callback is told that it has arrived.
class FlagReplyQuery : public AbstractQueryHandler
{
    Q_OBJECT

public:
    FlagReplyQuery(CommandId id, Communication::Stack* stack);

    // False until a non-empty answer has arrived; afterwards the flag of the last one.
    bool getResult() const { return result; }

protected:
    void sendWithCallback(QByteArray payload, IListenerCallback* given);
    // An empty answer is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    IListenerCallback* callback = nullptr;
    bool result = false;
};

} // namespace QueryCmd
