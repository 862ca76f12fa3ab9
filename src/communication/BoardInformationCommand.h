#pragma once

#include "BoardMeta.h"
#include "QueryCommandHandler.h"

namespace QueryCmd {

// Command 255: what the board carries (type, chip slots, application modes).
class BoardInformation : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit BoardInformation(Communication::Stack* stack);

signals:
    // Once per successful reply, even a reply cut short (then partly filled).
    void dataReady(Board::Meta data);

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
