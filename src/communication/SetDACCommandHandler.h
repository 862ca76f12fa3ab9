#pragma once

#include "QueryCommandHandler.h"

#include <cstdint>

namespace QueryCmd {

// Command 205: the test firmware sets one DAC output to a voltage.
class SetDAC : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit SetDAC(Communication::Stack* stack);

    // The voltage goes as hundredths, then the module and pin bytes.
    void request(float voltage, unsigned char moduleId, unsigned char pinId);

signals:
    void writeAckReceived(bool hasWritten, uint8_t moduleId, uint8_t pinId);

protected:
    // A missing byte of a non-empty answer reads as 0; an empty answer is ignored.
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
