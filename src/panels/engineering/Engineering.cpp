/*
 * Assembles the engineering tab from a waveform editor, a trigger panel and the broadcast box, and
 * routes their signals to the slot's playback and broadcast controllers. A change in the editor or
 * the broadcast box only marks the trigger panel's configuration as changed. Commands go out when
 * the trigger panel asks to send, play or switch the GPIO interrupt, and each of these sends the
 * whole configuration first.
 */
#include "engineering/Engineering.h"

#include "broadcast/BroadcastController.h"
#include "playback/PlaybackController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tabs {

Engineering::Engineering(PlaybackController& playback, BroadcastController& broadcastController,
                         Device::Attributes attributes)
    : Tab("Engineering")
    , mainColumn(new QVBoxLayout)
    , editorRow(new QHBoxLayout)
    , panelsRow(new QHBoxLayout)
    , playback(playback)
    , broadcastController(broadcastController)
    , waveformWidget(attributes, false)
    , triggerWidget(attributes.channelCount, attributes.gpioNumber)
    , broadcastWidget(attributes.registerMap, nullptr)
{
    waveformWidget.setContentsMargins(0, 0, 0, 0);
    triggerWidget.setContentsMargins(0, 0, 0, 0);
    editorRow->addWidget(&waveformWidget, 1);
    panelsRow->addWidget(&broadcastWidget, 1, Qt::AlignLeft | Qt::AlignTop);
    panelsRow->addWidget(&triggerWidget, 1, Qt::AlignRight | Qt::AlignTop);
    mainColumn->addLayout(editorRow, 0);
    mainColumn->addLayout(panelsRow, 0);
    mainColumn->addStretch(0);
    // This tab drives no sensing.
    triggerWidget.enableSensing(false);
    tabLayout.addLayout(mainColumn);
    connectUI();
}

void Engineering::connectUI()
{
    connect(&waveformWidget, &Waveform::WaveformWidget::configChanged, &waveformWidget,
            [this] { triggerWidget.configChanged(true); });
    connect(&triggerWidget, &TriggerWidget::sendConfigButtonPressed, this, &Engineering::sendConfig);
    connect(&triggerWidget, &TriggerWidget::playButtonPressed, this, &Engineering::sendPlay);
    connect(&triggerWidget, &TriggerWidget::gpioIntCheckboxStateChanged, this, &Engineering::enableGpioInterrupt);
    connect(&broadcastWidget, &BroadcastWidget::sendConfig, &broadcastWidget,
            [this] { triggerWidget.configChanged(true); });
    connect(&broadcastWidget, &BroadcastWidget::enableIcStatusPolling, &broadcastController,
            &BroadcastController::enableIcStatusPolling);
}

uint8_t Engineering::getChannelMask(const QList<int>& channels)
{
    return TriggerChoices::channelMask(channels);
}

bool Engineering::configureWaveSynthesizer(uint8_t outputChannelMask)
{
    Waveform::Config config = waveformWidget.getConfig();
    // The board plays at the controller's rate whatever the editor offers.
    config.samplingRate = playback.samplingRate;
    // Validity is checked after the copy; an invalid editor stores nothing and the caller sees
    // false.
    if (!waveformWidget.configIsValid())
        return false;
    playback.setWaveform(PlaybackController::DEFAULT_FEEDBACK_NAME, config, outputChannelMask);
    return true;
}

bool Engineering::sendConfig()
{
    // The waveform is tried even when the broadcast rows are invalid, and the broadcast even when
    // the waveform is not; only the waveform's validity is returned.
    const bool waveformValid = configureWaveSynthesizer(getChannelMask(triggerWidget.getConfig().channels));
    // The address is cut to one byte for the command.
    if (broadcastWidget.isRegValid())
        broadcastController.sendConfig(static_cast<unsigned char>(broadcastWidget.getRegisterAddress()),
                                       broadcastWidget.getBcRate(), broadcastWidget.getEnable());
    return waveformValid;
}

void Engineering::sendPlay()
{
    // Playback starts only once a valid waveform has been stored; an unsendable broadcast box does
    // not hold it back.
    if (sendConfig())
        playback.play();
}

void Engineering::enableGpioInterrupt(int state)
{
    sendConfig();
    // The triggers are switched whatever sendConfig returned. Only the low byte of
    // interruptPolarity is sent, and any nonzero check state, Qt::PartiallyChecked included, turns
    // them on.
    playback.enableTriggers(PlaybackController::DEFAULT_FEEDBACK_NAME,
                            static_cast<unsigned char>(playback.interruptPolarity & 0xFF), state != 0);
}

} // namespace Tabs
