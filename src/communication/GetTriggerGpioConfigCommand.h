#pragma once

#include "FeedbackQueryCommand.h"

#include <cstdint>

namespace QueryCmd {

// Command 30: whether the GPIO trigger input of a stored waveform is armed.
class TriggerGpioConfig : public FeedbackQuery
{
    Q_OBJECT

public:
    explicit TriggerGpioConfig(Communication::Stack* stack);

signals:
    void updateTriggerGpio(bool enable, uint8_t interruptPolarity);

protected:
    // The first byte says whether a trigger is stored at all; missing later bytes read as 0.
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
