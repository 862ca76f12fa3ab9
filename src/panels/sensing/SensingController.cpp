/*
 * Packs the sensing settings of one chip slot into command payloads and hands them to the
 * communication stack. It reads the stored configuration back through a SensingConfig query, whose
 * result is re-emitted as receivedSensingConfig. Every payload starts with the slot id.
 */
#include "sensing/SensingController.h"

#include "CommunicationStack.h"
#include "PayloadFields.h"
#include "utils2.h"

namespace {

QByteArray flag(bool value)
{
    return byteField(value ? 1 : 0);
}

QByteArray eventRecord(const Sensing::EventConfig& event)
{
    // Field order per event: release flag, threshold, hold time, slope flag, sine flag, amplitude
    // widened to 32 bits, then period. A negative amplitude such as -1 becomes 0xFFFFFFFF through
    // the unsigned conversion.
    return flag(event.event == Sensing::Release) + Int16toArray2Byte(event.threshold)
         + UInt16toArray2Byte(event.holdTime) + flag(event.type == Sensing::Slope)
         + flag(event.stabilisationType == Sensing::Sine)
         + UInt32toArray4Byte(static_cast<uint32_t>(event.stabilisationAmplitude)) + byteField(event.stabilisationPeriod);
}

} // namespace

SensingController::SensingController(Communication::Stack& stack, unsigned char slotId)
    : stack(&stack)
    , sensingConfig(&stack, slotId)
    , slotId(slotId)
{
    connect(&sensingConfig, &QueryCmd::SensingConfig::updateSensing, this, &SensingController::receivedSensingConfig);
}

void SensingController::setSensing(Sensing::Config config)
{
    // Header: slot, config index, mode, then the event count ahead of the records.
    QByteArray payload = byteField(slotId) + byteField(config.index) + byteField(config.mode) + byteField(unsigned(config.events.size()));
    for (const Sensing::EventConfig& event : config.events)
        payload += eventRecord(event);
    stack->request(CMD_SET_SENSING_CONFIG, payload);
}

void SensingController::setFeedback(unsigned char channel, std::vector<Sensing::Feedback> feedbacks)
{
    QByteArray payload = byteField(slotId) + byteField(channel) + byteField(unsigned(feedbacks.size()));
    // Each feedback: client id, waveform name, then 1 for Release and 0 for Press.
    for (const Sensing::Feedback& feedback : feedbacks)
        payload += nameField(feedback.hfemClientId) + nameField(feedback.feedbackName) + flag(getDirectionValue(feedback.event));
    stack->request(CMD_SET_SENSING_FEEDBACK, payload);
}

void SensingController::deactivate(unsigned char channel)
{
    stack->request(CMD_DEACTIVATE_SENSING, byteField(slotId) + byteField(channel));
}

void SensingController::enableIcSleepMode()
{
    stack->request(CMD_SLEEP, byteField(slotId));
}

void SensingController::getSensingConf()
{
    sensingConfig.request();
}

bool SensingController::getDirectionValue(Sensing::Event event) const
{
    return event == Sensing::Release;
}

void SensingController::loadConfig(QByteArray channelIdList)
{
    // Only a list holding this slot's id byte triggers a read.
    if (channelIdList.contains(static_cast<char>(slotId)))
        sensingConfig.request();
}
