#pragma once

#include "EventCommandHandler.h"
#include "dkMode.h"

namespace EventCmd {

// Event 252: the board has switched its application mode.
class ChangeModeEventHandler : public AbstractEventHandler
{
    Q_OBJECT

public:
    explicit ChangeModeEventHandler(Communication::Stack* stack);

signals:
    void dkModeChanged(ApplicationMode dkMode);

protected:
    // An event too short to hold a mode is dropped.
    void processSpecificData(QByteArray payload) override;
};

} // namespace EventCmd
