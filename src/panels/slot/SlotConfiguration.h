#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "SensingConfig.h"
#include "WaveformConfig.h"
#include "sensing/SensingEntries.h"
#include "trigger/TriggerChoices.h"
#include "waveform/WaveformEntries.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <cstdint>

class PlaybackController;
class SensingController;

// One enabled chip slot's configuration as its Basic tab offers it, whether or not that tab was
// ever opened: the lite waveform's entries, the sensing panel's mode and event forms, the trigger
// choices and the channels whose sensing was last configured. It turns the user's actions and the
// board's reports into the slot's command sequences on its playback and sensing controllers, and
// never waits. It exists from the panel's construction, so the board's reports are answered at
// once; a Basic tab, built when first shown, only shows it and hands it the user's edits.
class SlotConfiguration : public QObject
{
    Q_OBJECT

public:
    // The controllers must outlive this configuration.
    SlotConfiguration(PlaybackController& playback, SensingController& sensingController,
                      const Device::Attributes& attributes, QObject* parent = nullptr);
    ~SlotConfiguration() override;

    const Device::Attributes& attributes() const { return chip; }
    Waveform::Entries& waveform() { return waveformEntries; }
    Sensing::Entries& sensing() { return sensingEntries; }
    TriggerChoices& triggers() { return triggerChoices; }
    // The channels whose sensing the next configuration sent switches off first.
    const QList<int>& activeChannels() const { return configuredChannels; }
    // False while the slot follows another one's synchronised playback.
    bool takesInput() const { return input; }

signals:
    void waveStarted(uint32_t durationMsec);
    void takesInputChanged(bool takesInput);

public slots:
    // Asks the board for the stored waveform, trigger and sensing set-up of this slot.
    void loadConfig();
    // A preset narrows the waveform editor's voltages and sets the sensing forms; nothing is sent.
    void loadPiezoPreset(PiezoModelEnum piezoModel);
    void enableSleep();

private slots:
    void configureSensing();
    bool configureWaveSynthesizer(uint8_t outputChannelMask);
    void enableGpioInterrupt(int state);
    void sendConfig();
    void sendPlay();
    void sendStop();
    void manageWithSync(bool inSync, bool isMaster);
    void updateSensingBox(QMap<int, Sensing::Config> configs);
    void updateTriggerBox(bool enable, uint8_t interruptPolarity);
    void updateSynthBox(Waveform::FeedbackIdentifier identifier, Waveform::Config config);
    void enableSensing(int state);

private:
    void connectEntries();
    void connectEvent();
    void setTakesInput(bool on);

    PlaybackController& playback;
    SensingController& sensingController;
    const Device::Attributes chip;
    Waveform::Entries waveformEntries;
    Sensing::Entries sensingEntries;
    TriggerChoices triggerChoices;
    QList<int> configuredChannels;
    bool input = true;
    bool synced = false;
    const uint32_t stopButtonMinCycles = 10;
};
