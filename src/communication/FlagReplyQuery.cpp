/*
 * Sends a manufacturing command and keeps a callback alongside it, then turns the reply's first
 * byte into a pass/fail flag.
 */
#include "FlagReplyQuery.h"

#include "IListenerCallback.h"
#include "MfgListener.h"

namespace QueryCmd {

FlagReplyQuery::FlagReplyQuery(CommandId id, Communication::Stack* stack)
    : AbstractQueryHandler(id, stack, true)
{
}

void FlagReplyQuery::sendWithCallback(QByteArray payload, IListenerCallback* given)
{
    keepListener(callback, given);
    sendRequest(payload);
}

void FlagReplyQuery::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    // Any non-zero byte counts as a pass; bytes after the first are ignored.
    result = payload.at(0) != 0;
    if (callback)
        callback->dataReceived();
}

} // namespace QueryCmd
