/*
 * Builds the board's byte payloads for waveform playback on one slot and hands each one to the
 * communication stack without waiting for an answer. Storing a waveform, with or without HFEM
 * names, or arming a trigger sets the configured flag. Until that flag is set, play, stop and
 * playWithoutHFEM send nothing. Answers from the two query members come back as this controller's
 * signals. Sync and send-config broadcasts are acted on only when this slot's id is in their
 * channel list.
 */
#include "playback/PlaybackController.h"

#include "CommunicationStack.h"
#include "PayloadFields.h"
#include "utils2.h"

const std::string PlaybackController::DEFAULT_FEEDBACK_NAME = "default";
const std::string PlaybackController::RELEASE_FEEDBACK_NAME = "release";

namespace {

// Payload tail shared by both store commands: the segment count, then each segment's vmin, vmax
// and frequency as floats followed by its cycle count.
QByteArray segments(const Waveform::Config& config)
{
    QByteArray bytes = byteField(static_cast<unsigned>(config.segments.size()));
    for (const Waveform::Parameters& segment : config.segments)
        bytes += FloattoArray2Byte(segment.vmin) + FloattoArray2Byte(segment.vmax)
               + FloattoArray2Byte(segment.frequency) + UInt32toArray4Byte(segment.cycles);
    return bytes;
}

} // namespace

PlaybackController::PlaybackController(Communication::Stack& stack, unsigned char slotId)
    : slotId(slotId)
    , stack(&stack)
    , triggerGpioConfig(&stack)
    , waveformConfig(&stack)
    , hfemClientId(getHFEMClientId(slotId))
{
    // Signal-to-signal connections: query answers are re-emitted unchanged as this controller's
    // own signals.
    connect(&triggerGpioConfig, &QueryCmd::TriggerGpioConfig::updateTriggerGpio, this,
            &PlaybackController::receivedTriggerGpioConfig);
    connect(&waveformConfig, &QueryCmd::WaveformConfig::updateWaveform, this,
            &PlaybackController::receivedWaveformConfig);
    connect(&waveformConfig, &QueryCmd::WaveformConfig::setSync, this, &PlaybackController::receivedSyncState);
}

std::string PlaybackController::getHFEMClientId(unsigned char slotId)
{
    // The id is fixed per slot, e.g. slot 2 gives "PlaybackController-2"; the constructor computes
    // it once into hfemClientId.
    return "PlaybackController-" + std::to_string(slotId);
}

std::string PlaybackController::getHFEMClientId() const
{
    return hfemClientId;
}

void PlaybackController::setWaveform(const std::string& feedbackName, Waveform::Config config,
                                     unsigned char channelMask)
{
    // The field order is the wire layout. Unlike the variant without HFEM, stabilization and
    // sampling rate come before the segments here.
    const QByteArray payload = nameField(hfemClientId) + nameField(feedbackName) + byteField(config.mode)
                             + UInt16toArray2Byte(config.stabilization) + UInt32toArray4Byte(setWaveformConstant)
                             + UInt32toArray4Byte(config.samplingRate) + segments(config) + byteField(slotId)
                             + byteField(channelMask);
    // Set locally as soon as the request is handed over; no answer from the board is awaited.
    configured = true;
    stack->request(CMD_SET_WAVEFORM, payload);
}

void PlaybackController::setWaveformWithoutHFEM(Waveform::FeedbackId feedbackId, Waveform::Config config,
                                                unsigned char channelMask)
{
    // The stored id is the feedback id offset by the slot, e.g. id 2 on slot 3 goes out as 5. Here
    // the segments precede the sampling rate and stabilization.
    const QByteArray payload = byteField(slotId) + byteField(feedbackId + slotId) + byteField(config.mode) + segments(config)
                             + UInt32toArray4Byte(config.samplingRate) + UInt16toArray2Byte(config.stabilization)
                             + byteField(channelMask);
    configured = true;
    stack->request(CMD_SET_WAVEFORM_WITHOUT_HFEM, payload);
}

void PlaybackController::enableTriggers(const std::string& feedbackName, unsigned char polarity, bool enable)
{
    configured = true;
    stack->request(CMD_ENABLE_TRIGGER, nameField(hfemClientId) + nameField(feedbackName) + byteField(polarity) + byteField(enable));
}

void PlaybackController::play()
{
    sendSlotOnly(CMD_PLAY_WAVE);
}

void PlaybackController::stop()
{
    sendSlotOnly(CMD_STOP_WAVE);
}

void PlaybackController::playWithoutHFEM()
{
    sendSlotOnly(CMD_PLAY_WAVE_WITHOUT_HFEM);
}

void PlaybackController::sendSlotOnly(CommandId command)
{
    // Before any store or trigger call the command is dropped silently.
    if (configured)
        stack->request(command, byteField(slotId));
}

void PlaybackController::getWaveformConfig(const std::string& feedbackName)
{
    waveformConfig.request(hfemClientId, feedbackName);
}

void PlaybackController::getTriggerGpioConfig(const std::string& feedbackName)
{
    triggerGpioConfig.request(hfemClientId, feedbackName);
}

void PlaybackController::sendAllConfig(QByteArray channelIdList)
{
    // The slot may stand anywhere in the list.
    if (channelIdList.contains(static_cast<char>(slotId)))
        emit sendConfig();
}

void PlaybackController::enableSync(bool inSync, QByteArray channelIdList)
{
    // Returns early on an empty list, so at(0) below is never read out of range.
    if (channelIdList.isEmpty())
        return;
    // The first entry leads and later entries follow, e.g. for the list {3, 1, 5}, slot 3 is
    // master, slot 5 follows (found at index 2), and slot 4 emits nothing.
    if (static_cast<uint8_t>(channelIdList.at(0)) == slotId)
        emit isInSync(inSync, true);
    else if (channelIdList.indexOf(static_cast<char>(slotId), 1) > 0)
        emit isInSync(inSync, false);
}

void PlaybackController::receivedSyncState(bool state)
{
    emit setSyncSate(state);
}
