/*
 * Sends the HFEM client id and the feedback name as two length-prefixed fields, and remembers them
 * so that a later plain request() repeats the same query.
 */
#include "FeedbackQueryCommand.h"

#include "PayloadFields.h"

namespace QueryCmd {

FeedbackQuery::FeedbackQuery(CommandId id, Communication::Stack* stack)
    : AbstractQueryHandler(id, stack, true)
{
}

void FeedbackQuery::request(const std::string& clientId, const std::string& name)
{
    hfemClientId = clientId;
    feedbackName = name;
    request();
}

void FeedbackQuery::request()
{
    sendRequest(nameField(hfemClientId) + nameField(feedbackName));
}

} // namespace QueryCmd
