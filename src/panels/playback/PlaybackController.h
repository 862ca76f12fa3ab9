#pragma once

#include "GetTriggerGpioConfigCommand.h"
#include "GetWaveformConfigCommand.h"
#include "WaveformConfig.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <string>

namespace Communication {
class Stack;
}

// Waveform playback of one chip slot: stores waveforms on the board (under this controller's HFEM
// client id and a feedback name, or in a numbered slot without names), plays and stops them, arms
// the trigger inputs and reads the stored configuration back. It never waits for the board.
class PlaybackController : public QObject
{
    Q_OBJECT

public:
    static const std::string DEFAULT_FEEDBACK_NAME;
    static const std::string RELEASE_FEEDBACK_NAME;

    PlaybackController(Communication::Stack& stack, unsigned char slotId);

    // Low byte: the polarity the tabs arm the GPIO trigger with.
    const uint32_t interruptPolarity = 1;
    // kSa/s; every waveform the tabs and the manufacturing tests send through this controller.
    const uint16_t samplingRate = 8;

    static std::string getHFEMClientId(unsigned char slotId);
    std::string getHFEMClientId() const;

    // True once a waveform was stored or a trigger armed; until then play and stop send nothing.
    bool isConfigured() const { return configured; }

    void setWaveform(const std::string& feedbackName, Waveform::Config config, unsigned char channelMask);
    void setWaveformWithoutHFEM(Waveform::FeedbackId feedbackId, Waveform::Config config, unsigned char channelMask);
    void enableTriggers(const std::string& feedbackName, unsigned char interruptPolarity, bool enable);
    void play();
    void stop();
    void playWithoutHFEM();

    void getWaveformConfig(const std::string& feedbackName);
    void getTriggerGpioConfig(const std::string& feedbackName);

signals:
    void isInSync(bool inSync, bool isMaster);
    void sendConfig();
    void receivedTriggerGpioConfig(bool enable, uint8_t interruptPolarity);
    void receivedWaveformConfig(Waveform::FeedbackIdentifier identifier, Waveform::Config config);
    void setSyncSate(bool state);

public slots:
    void sendAllConfig(QByteArray channelIdList);
    // The first slot of the list leads the synchronised playback; the others follow it.
    void enableSync(bool inSync, QByteArray channelIdList);

private slots:
    void receivedSyncState(bool state);

private:
    void sendSlotOnly(CommandId command);

    const uint8_t setWaveformConstant = 1;
    uint8_t slotId;
    Communication::Stack* stack;
    QueryCmd::TriggerGpioConfig triggerGpioConfig;
    QueryCmd::WaveformConfig waveformConfig;
    bool configured = false;
    std::string hfemClientId;
};
