#pragma once

#include "DeviceAttributes.h"
#include "broadcast/BroadcastWidget.h"
#include "tabs/Tab.h"
#include "trigger/TriggerWidget.h"
#include "waveform/WaveformWidget.h"

#include <QList>

#include <cstdint>

class BroadcastController;
class PlaybackController;
class QHBoxLayout;
class QVBoxLayout;

namespace Tabs {

// The fuller tab of one chip slot, for engineers: the full waveform editor (with sampling rate
// and FIFO mode), the register broadcast and status polling, and the triggers without sensing.
// It keeps no state between actions; each action sends its commands and returns.
class Engineering : public Tab
{
    Q_OBJECT

public:
    Engineering(PlaybackController& playback, BroadcastController& broadcastController, Device::Attributes attributes);

private slots:
    // Stores the editor's waveform as "default" when the editor's entries are valid.
    bool configureWaveSynthesizer(uint8_t outputChannelMask);
    void enableGpioInterrupt(int state);
    // The waveform, then the broadcast configuration when that may be sent; returns whether the
    // waveform was valid.
    bool sendConfig();
    void sendPlay();

private:
    void connectUI();
    static uint8_t getChannelMask(const QList<int>& channels);

    QVBoxLayout* mainColumn;
    QHBoxLayout* editorRow;
    QHBoxLayout* panelsRow;
    PlaybackController& playback;
    BroadcastController& broadcastController;
    Waveform::WaveformWidget waveformWidget;
    TriggerWidget triggerWidget;
    BroadcastWidget broadcastWidget;
};

} // namespace Tabs
