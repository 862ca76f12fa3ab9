#pragma once

#include "QueryCommandHandler.h"
#include "dkMode.h"

namespace QueryCmd {

// Command 253: asks the board to switch its application mode. The board announces the switch
// with event 252; the reply itself carries nothing.
class ChangeModeCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit ChangeModeCommand(Communication::Stack* stack);

    void changeMode(ApplicationMode mode);

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
