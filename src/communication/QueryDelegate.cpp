#include "QueryDelegate.h"

QueryDelegate::QueryDelegate(CommandId id, Communication::Stack& stack, std::function<void(QByteArray)> onReply)
    : AbstractQueryHandler(id, &stack, true)
    , onReply(std::move(onReply))
{
}

void QueryDelegate::processSpecificData(QByteArray payload)
{
    // Called from Qt's signal delivery, where an exception must not pass: an empty function
    // simply has nobody to tell.
    if (onReply)
        onReply(payload);
}
