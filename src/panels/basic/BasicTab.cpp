#include "basic/BasicTab.h"

#include "piezoProfile.h"
#include "sensing/SensingWidget.h"
#include "slot/SlotConfiguration.h"
#include "trigger/TriggerWidget.h"
#include "waveform/WaveformWidget.h"
#include "widgets/PageScrollArea.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace Tabs {

namespace {

constexpr int presetColumns = 4;
constexpr int presetButtonWidth = 200;
constexpr int presetSpacing = 12;
// Room between the preset, waveform and panel rows, small enough that the panels' row keeps most
// of the height a maximised window leaves on a small screen.
constexpr int rowSpacing = 20;

} // namespace

// The tab's widgets, each a view of its part of the slot's configuration.
struct Basic::Content {
    Content(SlotConfiguration& slot)
        : waveformWidget(slot.waveform())
        , triggerWidget(slot.triggers(), slot.attributes().gpioNumber)
    {
    }

    QVBoxLayout mainColumn;
    QHBoxLayout waveformRow;
    QHBoxLayout panelsRow;
    Waveform::WaveformWidget waveformWidget;
    TriggerWidget triggerWidget;
    SensingWidget* sensingWidget = nullptr;
    // Made without a parent, as its entries take their widths from the font they are made with;
    // the tab's until it is placed.
    std::unique_ptr<SensingWidget> unplacedSensing;
};

Basic::Basic(SlotConfiguration& slot, ContentBuild when)
    : Tab("Basic")
    , slot(&slot)
{
    connect(&slot, &SlotConfiguration::waveStarted, this, &Basic::waveStarted);
    connect(&slot, &SlotConfiguration::takesInputChanged, this, &Basic::followTakesInput);
    // A tab left without its slot takes no more user actions.
    connect(&slot, &QObject::destroyed, this, [this] { setEnabled(false); });
    followTakesInput();
    prepareContent(when);
}

Basic::~Basic() = default;

SlotConfiguration* Basic::configuration() const
{
    return slot.data();
}

void Basic::loadConfig()
{
    if (slot)
        slot->loadConfig();
}

void Basic::followTakesInput()
{
    if (slot && !isRetired())
        setEnabled(slot->takesInput());
}

void Basic::buildContent()
{
    if (!slot)
        return;
    // The page takes its place in the tab first: each widget is then given its final parent,
    // and with it the style sheet's look, once, in place of again with every enclosing widget
    // placed later.
    auto* page = new QWidget;
    page->setObjectName("BasicTabContent");
    tabLayout.addWidget(createPageScrollArea(page));
    content = std::make_unique<Content>(*slot);
    content->waveformRow.setContentsMargins(0, 0, 0, 0);
    content->panelsRow.setContentsMargins(0, 0, 0, 0);
    content->waveformRow.addWidget(&content->waveformWidget);
    content->panelsRow.addWidget(&content->triggerWidget, 0);

    content->mainColumn.setSpacing(rowSpacing);
    content->mainColumn.addLayout(createPresetGrid(), 0);
    content->mainColumn.addLayout(&content->waveformRow, 0);
    content->mainColumn.addLayout(&content->panelsRow, 10);
    page->setLayout(&content->mainColumn);
    connect(slot, &SlotConfiguration::waveStarted, &content->triggerWidget, &TriggerWidget::enableStopButton);
}

// The sensing panel, about half of the tab's widgets, in two more turns: made, then placed (which
// gives it the style sheet's look).
bool Basic::buildContentSlice()
{
    if (!slot || !content)
        return true;
    if (!content->sensingWidget) {
        content->unplacedSensing = std::make_unique<SensingWidget>(slot->sensing());
        content->sensingWidget = content->unplacedSensing.get();
        connect(content->sensingWidget, &SensingWidget::enableSleep, slot, &SlotConfiguration::enableSleep);
        return false;
    }
    content->panelsRow.insertWidget(0, content->unplacedSensing.release(), 1);
    return true;
}

QGridLayout* Basic::createPresetGrid()
{
    auto* grid = new QGridLayout;
    auto* label = new QLabel("Piezo Actuator Presets:  ");
    label->setObjectName("PiezoPresetsLabel");
    grid->addWidget(label, 0, 0);
    grid->setContentsMargins(10, 10, 10, 10);
    // Its own spacing: the one it would take from the tab's column is too wide for four presets
    // beside the label in a window of the smallest connected size.
    grid->setSpacing(presetSpacing);
    int row = 0;
    int column = 1;
    int lastColumn = 0;
    for (PiezoModelEnum model : slot->attributes().piezoProfiles) {
        auto* button = new QPushButton(getPiezoProfileName(model).value_or(QString::number(model)));
        button->setObjectName("piezoPreset");
        button->setFixedWidth(presetButtonWidth);
        grid->addWidget(button, row, column);
        lastColumn = std::max(lastColumn, column);
        connect(button, &QPushButton::clicked, button, [this, model] {
            if (slot)
                slot->loadPiezoPreset(model);
        });
        if (++column > presetColumns) {
            column = 1;
            ++row;
        }
    }
    grid->addWidget(new QWidget, 0, lastColumn + 1);
    grid->setColumnStretch(lastColumn + 1, 10);
    return grid;
}

void Basic::disconnectFromSlot()
{
    if (!slot)
        return;
    // Each view lets go of its part of the configuration itself, however far the build has got:
    // a sensing panel made but not yet placed is no child of the tab, and nothing else finds it.
    if (content) {
        content->waveformWidget.detachFromModel();
        content->triggerWidget.detachFromModel();
        disconnect(slot, nullptr, &content->triggerWidget, nullptr);
        if (content->sensingWidget) {
            content->sensingWidget->detachFromModel();
            disconnect(content->sensingWidget, nullptr, slot, nullptr);
        }
    }
    disconnect(slot, nullptr, this, nullptr);
    slot = nullptr;
}

} // namespace Tabs
