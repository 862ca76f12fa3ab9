#pragma once

#include "EventCommandHandler.h"
#include "HtolStatus.h"

namespace EventCmd {

// Event 102: the periodic status of one motherboard of an HTOL rack.
class HtolCommand : public AbstractEventHandler
{
    Q_OBJECT

public:
    explicit HtolCommand(Communication::Stack& stack);

signals:
    void htolStatusUpdate(Htol::HtolStatus status);

protected:
    // Every event is noted on standard output; only a payload of exactly 74 bytes is decoded.
    void processSpecificData(QByteArray payload) override;
};

} // namespace EventCmd
