#pragma once

#include "ICommandListener.h"
#include "QueryCommandHandler.h"

#include <cstdint>

namespace QueryCmd {

// Command 207: the test firmware reads the chip ID of the haptic driver over I2C.
class i2cTestCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit i2cTestCommand(Communication::Stack* stack);

    // `listener` may be null (the one given before is kept).
    void request(unsigned char argument, ICommandListener<unsigned short>* listener);
    void disconnectListener() { listener = nullptr; }

signals:
    void validateChipIdReceived(uint16_t chipId);

protected:
    // An answer shorter than the two chip-ID bytes carries no chip ID and is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    ICommandListener<unsigned short>* listener = nullptr;
};

} // namespace QueryCmd
