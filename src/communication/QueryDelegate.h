#pragma once

#include "QueryCommandHandler.h"

#include <functional>

// A query handler whose reply goes to a function, for one-off commands without a class of
// their own.
class QueryDelegate : public QueryCmd::AbstractQueryHandler
{
    Q_OBJECT

public:
    QueryDelegate(CommandId id, Communication::Stack& stack, std::function<void(QByteArray)> onReply);

protected:
    void processSpecificData(QByteArray payload) override;

private:
    std::function<void(QByteArray)> onReply;
};
