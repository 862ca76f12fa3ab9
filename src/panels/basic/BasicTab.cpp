#include "basic/BasicTab.h"

#include "piezoProfile.h"
#include "playback/PlaybackController.h"
#include "sensing/SensingController.h"
#include "widgets/PageScrollArea.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <limits>
#include <vector>

namespace Tabs {

namespace {

constexpr int presetColumns = 4;
constexpr int presetButtonWidth = 200;
constexpr int presetSpacing = 12;
// Room between the preset, waveform and panel rows, small enough that the panels' row keeps most
// of the height a maximised window leaves on a small screen.
constexpr int rowSpacing = 20;
constexpr uint8_t fifoMode = 2;
constexpr int channelMaskBits = 8;

bool hasEvent(const Sensing::Config& config, Sensing::Event event)
{
    return std::any_of(config.events.begin(), config.events.end(),
                       [event](const Sensing::EventConfig& e) { return e.event == event; });
}

} // namespace

Basic::Content::Content(const Device::Attributes& attributes)
    : waveformWidget(attributes, true)
    , sensingWidget(attributes)
    , triggerWidget(attributes.channelCount, attributes.gpioNumber)
{
}

Basic::Basic(PlaybackController& playback, SensingController& sensingController, const Device::Attributes& attributes,
             ContentBuild when)
    : Tab("Basic")
    , playback(playback)
    , sensingController(sensingController)
    , attributes(attributes)
    , features(attributes.features)
{
    connectEvent();
    prepareContent(when);
}

Basic::~Basic() = default;

void Basic::buildContent()
{
    // The page takes its place in the tab first: each widget is then given its final parent,
    // and with it the style sheet's look, once, in place of again with every enclosing widget
    // placed later.
    auto* page = new QWidget;
    page->setObjectName("BasicTabContent");
    tabLayout.addWidget(createPageScrollArea(page));
    content = std::make_unique<Content>(attributes);
    content->waveformRow.setContentsMargins(0, 0, 0, 0);
    content->panelsRow.setContentsMargins(0, 0, 0, 0);
    content->waveformRow.addWidget(&content->waveformWidget);
    content->panelsRow.addWidget(&content->sensingWidget, 1);
    content->panelsRow.addWidget(&content->triggerWidget, 0);

    content->mainColumn.setSpacing(rowSpacing);
    content->mainColumn.addLayout(createPresetGrid(), 0);
    content->mainColumn.addLayout(&content->waveformRow, 0);
    content->mainColumn.addLayout(&content->panelsRow, 10);
    page->setLayout(&content->mainColumn);

    connectUI();
    content->waveformWidget.piezoSelectedChanged(attributes.defaultPiezo);
}

// The sensing panel's forms, built for the default piezo, are about half of the tab's widgets.
bool Basic::buildContentSlice()
{
    content->sensingWidget.piezoSelectedChanged(attributes.defaultPiezo);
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
    for (PiezoModelEnum model : attributes.piezoProfiles) {
        auto* button = new QPushButton(getPiezoProfileName(model).value_or(QString::number(model)));
        button->setObjectName("piezoPreset");
        button->setFixedWidth(presetButtonWidth);
        grid->addWidget(button, row, column);
        lastColumn = std::max(lastColumn, column);
        connect(button, &QPushButton::clicked, button, [this, model] { loadPiezoPreset(model); });
        if (++column > presetColumns) {
            column = 1;
            ++row;
        }
    }
    grid->addWidget(new QWidget, 0, lastColumn + 1);
    grid->setColumnStretch(lastColumn + 1, 10);
    return grid;
}

void Basic::connectUI()
{
    connect(&content->waveformWidget, &Waveform::WaveformWidget::configChanged, &content->waveformWidget,
            [this] { content->triggerWidget.configChanged(true); });
    connect(&content->triggerWidget, &TriggerWidget::sendConfigButtonPressed, this, &Basic::sendConfig);
    connect(&content->triggerWidget, &TriggerWidget::playButtonPressed, this, &Basic::sendPlay);
    connect(&content->triggerWidget, &TriggerWidget::stopButtonPressed, this, &Basic::sendStop);
    connect(this, &Basic::waveStarted, &content->triggerWidget, &TriggerWidget::enableStopButton);
    connect(&content->sensingWidget, &SensingWidget::configurationValidity, &content->sensingWidget,
            [this](bool isValid) { content->triggerWidget.configChanged(isValid); });
    // The controller is the receiver: the connection ends with it.
    connect(&content->sensingWidget, &SensingWidget::enableSleep, &sensingController,
            &SensingController::enableIcSleepMode);
    connect(&content->triggerWidget, &TriggerWidget::sensingCheckboxStateChanged, this, &Basic::enableSensing);
    connect(&content->triggerWidget, &TriggerWidget::gpioIntCheckboxStateChanged, this, &Basic::enableGpioInterrupt);
}

void Basic::connectEvent()
{
    connect(&playback, &PlaybackController::isInSync, this, &Basic::manageWithSync);
    connect(&playback, &PlaybackController::receivedWaveformConfig, this, &Basic::updateSynthBox);
    connect(&playback, &PlaybackController::receivedTriggerGpioConfig, this, &Basic::updateTriggerBox);
    connect(&sensingController, &SensingController::receivedSensingConfig, this, &Basic::updateSensingBox);
    // A tab left without its controllers takes no more user actions.
    for (QObject* controller : std::initializer_list<QObject*>{&playback, &sensingController})
        connect(controller, &QObject::destroyed, this, [this] {
            controllersGone = true;
            setEnabled(false);
        });
}

uint8_t Basic::getChannelMask(const QList<int>& channels)
{
    unsigned mask = 0;
    for (int channel : channels)
        if (channel >= 0 && channel < channelMaskBits)
            mask |= 1u << channel;
    return static_cast<uint8_t>(mask);
}

bool Basic::offers(std::uint8_t feature) const
{
    return features.contains(static_cast<Device::SupportedFeatures>(feature));
}

bool Basic::configureWaveSynthesizer(uint8_t outputChannelMask)
{
    Waveform::Config config = content->waveformWidget.getConfig();
    config.samplingRate = playback.samplingRate;
    if (!content->waveformWidget.configIsValid())
        return false;
    // A chip that cannot play a mode stores its waveform in FIFO mode.
    if ((config.mode == 0 && !offers(0)) || (config.mode == 1 && !offers(1)))
        config.mode = fifoMode;
    playback.setWaveform(PlaybackController::DEFAULT_FEEDBACK_NAME, config, outputChannelMask);
    return true;
}

void Basic::configureSensing()
{
    // The waveforms the button events play reach the chip as much as a plain one: both entries
    // must be valid.
    if (!content->sensingWidget.configIsValid() || !content->waveformWidget.configIsValid())
        return;
    const TriggerWidget::Config triggers = content->triggerWidget.getConfig();
    Sensing::Config sensing = content->sensingWidget.getConfig();
    Waveform::Config press = content->waveformWidget.getConfig();
    Waveform::Config release = content->waveformWidget.getConfig();
    press.samplingRate = playback.samplingRate;
    if (hasEvent(sensing, Sensing::Press))
        press.stabilization = 0;
    if (hasEvent(sensing, Sensing::Release))
        release.stabilization = 0;
    const uint8_t mask = getChannelMask(triggers.channels);
    playback.setWaveform(PlaybackController::DEFAULT_FEEDBACK_NAME, press, mask);
    playback.setWaveform(PlaybackController::RELEASE_FEEDBACK_NAME, release, mask);
    const std::vector<Sensing::Feedback> feedbacks = {
        {Sensing::Press, playback.getHFEMClientId(), PlaybackController::DEFAULT_FEEDBACK_NAME},
        {Sensing::Release, playback.getHFEMClientId(), PlaybackController::RELEASE_FEEDBACK_NAME},
    };
    for (int channel : triggers.channels) {
        sensing.index = static_cast<uint8_t>(channel);
        sensingController.setSensing(sensing);
        sensingController.setFeedback(static_cast<unsigned char>(channel), feedbacks);
    }
}

void Basic::sendConfig()
{
    if (controllersGone)
        return;
    ensureContent();
    const TriggerWidget::Config triggers = content->triggerWidget.getConfig();
    for (int channel : activeChannels)
        sensingController.deactivate(static_cast<unsigned char>(channel));
    if (!triggers.sensing)
        configureWaveSynthesizer(getChannelMask(triggers.channels));
    else
        configureSensing();
    activeChannels = triggers.channels;
    content->triggerWidget.configChanged(false);
}

void Basic::sendPlay()
{
    if (controllersGone)
        return;
    sendConfig();
    playback.play();
    const Waveform::Config config = content->waveformWidget.getConfig();
    const Waveform::Parameters& segment = config.segments.front();
    if (segment.cycles <= stopButtonMinCycles)
        return;
    // Without a usable frequency there is no playing time to keep Stop enabled for.
    const double durationMs = segment.cycles * 1000.0 / segment.frequency;
    if (segment.frequency > 0 && durationMs <= std::numeric_limits<uint32_t>::max())
        emit waveStarted(static_cast<uint32_t>(durationMs));
}

void Basic::sendStop()
{
    if (!controllersGone)
        playback.stop();
}

void Basic::enableGpioInterrupt(int state)
{
    if (controllersGone)
        return;
    sendConfig();
    playback.enableTriggers(PlaybackController::DEFAULT_FEEDBACK_NAME,
                            static_cast<unsigned char>(playback.interruptPolarity & 0xFF), state != Qt::Unchecked);
}

void Basic::enableSensing(int state)
{
    ensureContent();
    if (!content->waveformWidget.configIsValid())
        return;
    content->waveformWidget.activateStabilization(state != Qt::Checked);
    content->sensingWidget.setEnabled(state == Qt::Checked);
    sendConfig();
}

void Basic::loadConfig()
{
    if (controllersGone)
        return;
    playback.getWaveformConfig(PlaybackController::DEFAULT_FEEDBACK_NAME);
    playback.getTriggerGpioConfig(PlaybackController::DEFAULT_FEEDBACK_NAME);
    sensingController.getSensingConf();
}

// Read-back handlers. What they send (the trigger and sensing exclusions re-send the configuration)
// holds no query, so a reply can never bring about the same reply again. Each builds the widgets
// first if the tab was never opened: the reactions live in them, and must not wait for a show.

void Basic::updateSynthBox(Waveform::FeedbackIdentifier, Waveform::Config config)
{
    ensureContent();
    content->triggerWidget.setActiveChannelMask(config.activeChannelMask);
    content->waveformWidget.setLiteSynthesizerConfig(config);
    content->triggerWidget.configChanged(false);
}

void Basic::updateTriggerBox(bool enable, uint8_t)
{
    ensureContent();
    content->triggerWidget.setGpioInterrupt(enable);
    content->triggerWidget.configChanged(false);
}

void Basic::updateSensingBox(QMap<int, Sensing::Config> configs)
{
    ensureContent();
    const bool sensing = !configs.isEmpty();
    if (sensing)
        activeChannels = configs.keys();
    content->sensingWidget.setEnabled(sensing);
    content->triggerWidget.setSensing(sensing);
    if (sensing) {
        content->triggerWidget.setActiveChannel(activeChannels);
        content->sensingWidget.setValues(configs.first());
    }
    content->waveformWidget.activateStabilization(!sensing);
    content->triggerWidget.configChanged(false);
}

void Basic::manageWithSync(bool inSync, bool isMaster)
{
    // Taking the sensing choice away sends the configuration without sensing, and a slave
    // leaving re-stores its own waveform: both come from the widgets.
    ensureContent();
    if (!isMaster)
        setEnabled(!inSync);
    if (!inSync && !isMaster)
        configureWaveSynthesizer(getChannelMask(content->triggerWidget.getConfig().channels));
    content->triggerWidget.enableSensing(!inSync);
}

void Basic::loadPiezoPreset(PiezoModelEnum piezoModel)
{
    ensureContent();
    content->waveformWidget.piezoSelectedChanged(piezoModel);
    content->sensingWidget.piezoSelectedChanged(piezoModel);
}

} // namespace Tabs
