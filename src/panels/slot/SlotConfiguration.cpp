#include "slot/SlotConfiguration.h"

#include "playback/PlaybackController.h"
#include "sensing/SensingController.h"
#include "sensing/SensingFeedback.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr uint8_t fifoMode = 2;

bool hasEvent(const Sensing::Config& config, Sensing::Event event)
{
    return std::any_of(config.events.begin(), config.events.end(),
                       [event](const Sensing::EventConfig& e) { return e.event == event; });
}

} // namespace

SlotConfiguration::SlotConfiguration(PlaybackController& playback, SensingController& sensingController,
                                     const Device::Attributes& attributes, QObject* parent)
    : QObject(parent)
    , playback(playback)
    , sensingController(sensingController)
    , chip(attributes)
    , waveformEntries(chip, true)
    , sensingEntries(chip)
    , triggerChoices(chip.channelCount)
{
    connectEntries();
    connectEvent();
    // With the entries wired: what the presets change shows in "Send configuration".
    waveformEntries.piezoSelectedChanged(chip.defaultPiezo);
    sensingEntries.piezoSelectedChanged(chip.defaultPiezo);
}

SlotConfiguration::~SlotConfiguration() = default;

// The entries' reactions come first, in the order a tab's panels would report them: an action
// that changes one entry may change another before it is reported.
void SlotConfiguration::connectEntries()
{
    connect(&waveformEntries, &Waveform::Entries::configChanged, this, [this] { triggerChoices.configChanged(true); });
    connect(&triggerChoices, &TriggerChoices::sendConfigButtonPressed, this, &SlotConfiguration::sendConfig);
    connect(&triggerChoices, &TriggerChoices::playButtonPressed, this, &SlotConfiguration::sendPlay);
    connect(&triggerChoices, &TriggerChoices::stopButtonPressed, this, &SlotConfiguration::sendStop);
    connect(&sensingEntries, &Sensing::Entries::configurationValidity, this,
            [this](bool isValid) { triggerChoices.configChanged(isValid); });
    connect(&triggerChoices, &TriggerChoices::sensingCheckboxStateChanged, this, &SlotConfiguration::enableSensing);
    connect(&triggerChoices, &TriggerChoices::gpioIntCheckboxStateChanged, this,
            &SlotConfiguration::enableGpioInterrupt);
}

void SlotConfiguration::connectEvent()
{
    connect(&playback, &PlaybackController::isInSync, this, &SlotConfiguration::manageWithSync);
    connect(&playback, &PlaybackController::receivedWaveformConfig, this, &SlotConfiguration::updateSynthBox);
    connect(&playback, &PlaybackController::receivedTriggerGpioConfig, this, &SlotConfiguration::updateTriggerBox);
    connect(&sensingController, &SensingController::receivedSensingConfig, this,
            &SlotConfiguration::updateSensingBox);
}

void SlotConfiguration::setTakesInput(bool on)
{
    if (input == on)
        return;
    input = on;
    emit takesInputChanged(on);
}

bool SlotConfiguration::configureWaveSynthesizer(uint8_t outputChannelMask)
{
    Waveform::Config config = waveformEntries.getConfig();
    config.samplingRate = playback.samplingRate;
    if (!waveformEntries.configIsValid())
        return false;
    // A chip that cannot play a mode stores its waveform in FIFO mode.
    if ((config.mode == 0 && !chip.offers(0)) || (config.mode == 1 && !chip.offers(1)))
        config.mode = fifoMode;
    playback.setWaveform(PlaybackController::DEFAULT_FEEDBACK_NAME, config, outputChannelMask);
    return true;
}

void SlotConfiguration::configureSensing()
{
    // The waveforms the button events play reach the chip as much as a plain one: both entries
    // must be valid.
    if (!sensingEntries.configIsValid() || !waveformEntries.configIsValid())
        return;
    const TriggerChoices::Config triggers = triggerChoices.getConfig();
    Sensing::Config sensing = sensingEntries.getConfig();
    Waveform::Config press = waveformEntries.getConfig();
    Waveform::Config release = waveformEntries.getConfig();
    press.samplingRate = playback.samplingRate;
    if (hasEvent(sensing, Sensing::Press))
        press.stabilization = 0;
    if (hasEvent(sensing, Sensing::Release))
        release.stabilization = 0;
    const uint8_t mask = TriggerChoices::channelMask(triggers.channels);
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

void SlotConfiguration::sendConfig()
{
    const TriggerChoices::Config triggers = triggerChoices.getConfig();
    for (int channel : configuredChannels)
        sensingController.deactivate(static_cast<unsigned char>(channel));
    if (!triggers.sensing)
        configureWaveSynthesizer(TriggerChoices::channelMask(triggers.channels));
    else
        configureSensing();
    configuredChannels = triggers.channels;
    triggerChoices.configChanged(false);
}

void SlotConfiguration::sendPlay()
{
    sendConfig();
    playback.play();
    const Waveform::Config config = waveformEntries.getConfig();
    if (config.segments.empty())
        return;
    const Waveform::Parameters& segment = config.segments.front();
    if (segment.cycles <= stopButtonMinCycles)
        return;
    // Without a usable frequency there is no playing time to keep Stop enabled for.
    const double durationMs = segment.cycles * 1000.0 / segment.frequency;
    if (segment.frequency > 0 && durationMs <= std::numeric_limits<uint32_t>::max())
        emit waveStarted(static_cast<uint32_t>(durationMs));
}

void SlotConfiguration::sendStop()
{
    playback.stop();
}

void SlotConfiguration::enableGpioInterrupt(int state)
{
    sendConfig();
    playback.enableTriggers(PlaybackController::DEFAULT_FEEDBACK_NAME,
                            static_cast<unsigned char>(playback.interruptPolarity & 0xFF), state != Qt::Unchecked);
}

void SlotConfiguration::enableSensing(int state)
{
    if (!waveformEntries.configIsValid())
        return;
    waveformEntries.activateStabilization(state != Qt::Checked);
    sensingEntries.setPanelEnabled(state == Qt::Checked);
    sendConfig();
}

void SlotConfiguration::loadConfig()
{
    playback.getWaveformConfig(PlaybackController::DEFAULT_FEEDBACK_NAME);
    playback.getTriggerGpioConfig(PlaybackController::DEFAULT_FEEDBACK_NAME);
    sensingController.getSensingConf();
}

void SlotConfiguration::loadPiezoPreset(PiezoModelEnum piezoModel)
{
    waveformEntries.piezoSelectedChanged(piezoModel);
    sensingEntries.piezoSelectedChanged(piezoModel);
}

void SlotConfiguration::enableSleep()
{
    sensingController.enableIcSleepMode();
}

// Read-back handlers. What they send (the trigger and sensing exclusions re-send the configuration)
// holds no query, so a reply can never bring about the same reply again.

void SlotConfiguration::updateSynthBox(Waveform::FeedbackIdentifier, Waveform::Config config)
{
    triggerChoices.setActiveChannelMask(config.activeChannelMask);
    waveformEntries.setLiteSynthesizerConfig(config);
    triggerChoices.configChanged(false);
}

void SlotConfiguration::updateTriggerBox(bool enable, uint8_t)
{
    triggerChoices.setGpioInterrupt(enable);
    triggerChoices.configChanged(false);
}

void SlotConfiguration::updateSensingBox(QMap<int, Sensing::Config> configs)
{
    const bool sensing = !configs.isEmpty();
    // Taken before the trigger choices show sensing: a GPIO trigger that this clears re-sends the
    // configuration, and that switches off the channels the board reported.
    if (sensing)
        configuredChannels = configs.keys();
    sensingEntries.setPanelEnabled(sensing);
    triggerChoices.setSensing(sensing);
    if (sensing) {
        triggerChoices.setActiveChannel(configuredChannels);
        sensingEntries.setValues(configs.first());
    }
    waveformEntries.activateStabilization(!sensing);
    triggerChoices.configChanged(false);
    // Synchronised playback excludes sensing: a report that comes in during it (the user pressed
    // Sync before the board's answer to the read-back) is answered as Sync answers sensing.
    if (sensing && synced)
        triggerChoices.enableSensing(false);
}

void SlotConfiguration::manageWithSync(bool inSync, bool isMaster)
{
    // Taking the sensing choice away sends the configuration without sensing, and a slave
    // leaving re-stores its own waveform.
    synced = inSync;
    if (!isMaster)
        setTakesInput(!inSync);
    if (!inSync && !isMaster)
        configureWaveSynthesizer(TriggerChoices::channelMask(triggerChoices.getConfig().channels));
    triggerChoices.enableSensing(!inSync);
}
