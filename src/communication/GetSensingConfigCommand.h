#pragma once

#include "QueryCommandHandler.h"
#include "SensingConfig.h"

#include <QMap>
#include <QMetaType>

namespace QueryCmd {

// Command 31: the force-sensing configuration stored for one chip slot, one block per channel.
class SensingConfig : public AbstractQueryHandler
{
    Q_OBJECT

public:
    SensingConfig(Communication::Stack* stack, unsigned char slot);

    // Sends the slot id.
    void request() override;

signals:
    // Once per successful reply, also when no block holds an event.
    void updateSensing(QMap<int, Sensing::Config> configs);

protected:
    void processSpecificData(QByteArray payload) override;

private:
    uint8_t slotId;
    const int eventRecordSize = 7; // what the board's length check counts per event
    const int blockHeaderSize = 3;
};

} // namespace QueryCmd

Q_DECLARE_METATYPE(Sensing::Config)
