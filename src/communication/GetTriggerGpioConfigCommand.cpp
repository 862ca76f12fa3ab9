/*
 * Reads the stored trigger reply and emits its enable flag and interrupt polarity; a first byte of
 * 0 emits nothing.
 */
#include "GetTriggerGpioConfigCommand.h"

namespace QueryCmd {

TriggerGpioConfig::TriggerGpioConfig(Communication::Stack* stack)
    : FeedbackQuery(CMD_GET_TRIGGER, stack)
{
}

void TriggerGpioConfig::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty() || payload.at(0) == 0)
        return;
    // Any nonzero byte arms the trigger.
    const bool enable = payload.size() > 1 && payload.at(1) != 0;
    const uint8_t interruptPolarity = payload.size() > 2 ? static_cast<uint8_t>(payload.at(2)) : 0;
    emit updateTriggerGpio(enable, interruptPolarity);
}

} // namespace QueryCmd
