#pragma once

#include "PiezoInstance.h"
#include "QueryCommandHandler.h"

namespace QueryCmd {

// Command 40: stores the piezo model and voltage window of chip outputs on the board.
class SetPiezoConfigCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit SetPiezoConfigCommand(Communication::Stack* stack);

    bool setPiezoConfig(const std::vector<PiezoInstance>& instances);

signals:
    void setPiezoConfigSuccess();

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
