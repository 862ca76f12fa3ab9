#pragma once

#include "PiezoModelEnum.h"
#include "tabs/Tab.h"

#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

class QGridLayout;
class SensingWidget;
class SlotConfiguration;
class TriggerWidget;

namespace Waveform {
class WaveformWidget;
}

namespace Tabs {

// The first tab of a chip slot: the lite waveform editor, the sensing panel, the trigger panel and
// the piezo presets, over the slot's configuration. The configuration holds everything the tab
// shows and answers the board whether or not the tab was ever opened; the tab, built on first
// show, shows it and hands it the user's edits and actions, so what the board receives never
// depends on it.
class Basic : public Tab
{
    Q_OBJECT

public:
    explicit Basic(SlotConfiguration& slot, ContentBuild when = ContentBuild::OnFirstShow);
    ~Basic() override;

    // Null once the configuration is gone or the tab was retired.
    SlotConfiguration* configuration() const;

signals:
    void waveStarted(uint32_t durationMsec);

public slots:
    // Asks the board for the stored waveform, trigger and sensing set-up of this slot.
    void loadConfig();

private:
    struct Content;
    void buildContent() override;
    bool buildContentSlice() override;
    void disconnectFromSlot() override;
    QGridLayout* createPresetGrid();
    void followTakesInput();

    QPointer<SlotConfiguration> slot;
    std::unique_ptr<Content> content;
};

} // namespace Tabs
