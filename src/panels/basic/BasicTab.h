#pragma once

#include "DeviceAttributes.h"
#include "GetSensingConfigCommand.h"
#include "GetWaveformConfigCommand.h"
#include "PiezoModelEnum.h"
#include "sensing/SensingWidget.h"
#include "tabs/Tab.h"
#include "trigger/TriggerWidget.h"
#include "waveform/WaveformWidget.h"

#include <QHBoxLayout>
#include <QList>
#include <QMap>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

class PlaybackController;
class SensingController;

namespace Tabs {

// The first tab of a chip slot: the lite waveform editor, the sensing panel, the trigger panel and
// the piezo presets. It turns the user's actions into command sequences on the slot's playback and
// sensing controllers, and shows the configuration the board reports back. It never waits. Built
// to show its content on first show, it builds its widgets before the first board report or
// board-wide action reaches it: what it sends never depends on whether it was opened.
class Basic : public Tab
{
    Q_OBJECT

public:
    Basic(PlaybackController& playback, SensingController& sensingController, const Device::Attributes& attributes,
          ContentBuild when = ContentBuild::OnFirstShow);
    ~Basic() override;

    // Bit n set for every channel n of the list, cut to one byte.
    static uint8_t getChannelMask(const QList<int>& channels);

signals:
    void waveStarted(uint32_t durationMsec);

public slots:
    // Asks the board for the stored waveform, trigger and sensing set-up of this slot.
    void loadConfig();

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
    void loadPiezoPreset(PiezoModelEnum piezoModel);

private:
    // The tab's widgets.
    struct Content {
        explicit Content(const Device::Attributes& attributes);

        QVBoxLayout mainColumn;
        QHBoxLayout waveformRow;
        QHBoxLayout panelsRow;
        Waveform::WaveformWidget waveformWidget;
        SensingWidget sensingWidget;
        TriggerWidget triggerWidget;
    };
    void buildContent() override;
    bool buildContentSlice() override;
    QGridLayout* createPresetGrid();
    void connectUI();
    void connectEvent();
    bool offers(std::uint8_t feature) const;

    PlaybackController& playback;
    SensingController& sensingController;
    const Device::Attributes attributes;
    QList<Device::SupportedFeatures> features;
    std::unique_ptr<Content> content;
    QList<int> activeChannels;
    const uint32_t stopButtonMinCycles = 10;
    // The controllers belong to the device factory; a tab that outlives them stops sending.
    bool controllersGone = false;
};

} // namespace Tabs
