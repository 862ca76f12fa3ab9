#pragma once

#include "PiezoInstance.h"
#include "QueryCommandHandler.h"

namespace QueryCmd {

// Command 33: the piezo model and voltage window of every chip output of the board.
class GetPiezoConfigCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit GetPiezoConfigCommand(Communication::Stack* stack);

signals:
    // Always emitted for a reply; a cut-short reply gives the records that arrived whole.
    void piezoConfigReceived(std::vector<PiezoInstance> piezoInstances);

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
