#pragma once

#include "QueryCommandHandler.h"

#include <string>

namespace QueryCmd {

// Base of the queries about one stored waveform: the request names it by the HFEM client id and
// the feedback name it was stored under.
class FeedbackQuery : public AbstractQueryHandler
{
    Q_OBJECT

public:
    FeedbackQuery(CommandId id, Communication::Stack* stack);

    // Remembers the two names, then sends them.
    void request(const std::string& hfemClientId, const std::string& feedbackName);
    // Sends the names last given: each a u16 length and its bytes.
    void request() override;

protected:
    std::string hfemClientId;
    std::string feedbackName;
};

} // namespace QueryCmd
