/*
 * Keeps the trigger panel's state as plain fields and reports every shown change through
 * choicesChanged. Each change goes through change(), which assigns and emits only when the value
 * differs. Board reports enter through setSensing, setGpioInterrupt and setActiveChannel(Mask);
 * user actions enter through the Checked setters and press calls, which emit the signals a slot
 * acts on. Checking GPIO or Sensing runs configInterrupt or configSensing, which first clear the
 * other box.
 */
#include "trigger/TriggerChoices.h"

namespace {

// Every multi-channel chip gets four buttons whatever its channel count; channelEnabled disables
// those past it. For example, a 2-channel chip shows buttons 0 to 3, and 2 and 3 take no input.
constexpr int buttonCount = 4;
constexpr int highestMaskBit = 7;

int stateOf(bool on)
{
    return on ? Qt::Checked : Qt::Unchecked;
}

} // namespace

template <typename T>
bool TriggerChoices::change(T& shown, const T& value)
{
    if (shown == value)
        return false;
    shown = value;
    emit choicesChanged();
    return true;
}

TriggerChoices::TriggerChoices(unsigned char channelCount, QObject* parent)
    : QObject(parent)
    , channels(channelCount)
{
    // A one-channel chip offers no channel choice.
    if (channelCount > 1) {
        for (int index = 0; index < buttonCount; ++index)
            checked.append(false);
        checked.first() = true;
    }
}

uint8_t TriggerChoices::channelMask(const QList<int>& channels)
{
    // Channels outside 0 to 7 are dropped: {0, 2, 9} gives bits 0 and 2, mask 5.
    unsigned mask = 0;
    for (int channel : channels)
        if (channel >= 0 && channel <= highestMaskBit)
            mask |= 1u << channel;
    return static_cast<uint8_t>(mask);
}

TriggerChoices::Config TriggerChoices::getConfig() const
{
    Config config;
    if (checked.isEmpty())
        config.channels = {0};
    for (int index = 0; index < checked.size(); ++index)
        if (checked[index])
            config.channels.append(index);
    config.gpioInterrupt = gpio;
    config.sensing = sensing;
    return config;
}

int TriggerChoices::channelButtonCount() const
{
    return checked.size();
}

bool TriggerChoices::channelChecked(int index) const
{
    return index >= 0 && index < checked.size() && checked[index];
}

bool TriggerChoices::channelEnabled(int index) const
{
    return index >= 0 && index < checked.size() && index < channels;
}

void TriggerChoices::configChanged(bool valid)
{
    // send drives the Send Config button: true enables it, and a send or read-back sets it false.
    change(send, valid);
}

void TriggerChoices::validateIcChannelAutoExclusivity()
{
    configChanged(true);
}

void TriggerChoices::enableSensing(bool enable)
{
    if (!enable)
        setSensingChecked(false);
    change(sensingOn, enable);
}

void TriggerChoices::setGpioInterrupt(bool on)
{
    // Only a real change runs configInterrupt; checking GPIO then clears a checked Sensing box and
    // emits its state 0 before GPIO's own signal.
    if (change(gpio, on))
        configInterrupt(stateOf(on));
}

void TriggerChoices::setSensing(bool on)
{
    // Shown without the box's own reaction: the board reported it, nothing is to be sent for it.
    change(sensing, on);
    if (on)
        setGpioInterrupt(false);
    showSensingChosen(on);
}

void TriggerChoices::setActiveChannel(QList<int> chosen)
{
    if (checked.isEmpty())
        return;
    // All buttons are cleared and then the listed ones set; out-of-range channels are ignored, and
    // choicesChanged is emitted even when nothing changed.
    for (bool& button : checked)
        button = false;
    for (int channel : chosen)
        if (channel >= 0 && channel < checked.size())
            checked[channel] = true;
    emit choicesChanged();
}

void TriggerChoices::setActiveChannelMask(unsigned char mask)
{
    QList<int> chosen;
    // Only bits below the button count are read: mask 0x15 with four buttons gives {0, 2}, and bit
    // 4 is ignored.
    for (int index = 0; index < checked.size() && index <= highestMaskBit; ++index)
        if (mask & (1u << index))
            chosen.append(index);
    setActiveChannel(chosen);
}

void TriggerChoices::configSensingForLoad(int state)
{
    if (state != Qt::Unchecked)
        setGpioInterrupt(false);
    showSensingChosen(state != Qt::Unchecked);
}

void TriggerChoices::setSensingModeForChannelButtons(bool sensingChosen)
{
    if (checked.isEmpty())
        return;
    change(channelTitle, QString(sensingChosen ? "Sensing Channels" : "Output Channels"));
}

void TriggerChoices::setGpioChecked(bool on)
{
    setGpioInterrupt(on);
}

void TriggerChoices::setSensingChecked(bool on)
{
    if (change(sensing, on))
        configSensing(stateOf(on));
}

void TriggerChoices::setChannelChecked(int index, bool on)
{
    if (!channelEnabled(index))
        return;
    // change emits only on a real toggle, but the call below always re-enables Send Config.
    change(checked[index], on);
    validateIcChannelAutoExclusivity();
}

void TriggerChoices::pressSendConfig()
{
    configChanged(false);
    emit sendConfigButtonPressed();
}

void TriggerChoices::pressPlay()
{
    // Play is disabled while sensing is chosen, so a press then emits nothing.
    if (!play)
        return;
    configChanged(false);
    emit playButtonPressed();
}

void TriggerChoices::pressStop()
{
    emit stopButtonPressed();
}

// The two boxes exclude each other: ticking one clears the other first, and that clearing is
// reported before the tick.
void TriggerChoices::configSensing(int state)
{
    configSensingForLoad(state);
    emit sensingCheckboxStateChanged(state);
}

void TriggerChoices::configInterrupt(int state)
{
    if (state != Qt::Unchecked)
        setSensingChecked(false);
    emit gpioIntCheckboxStateChanged(state);
}

void TriggerChoices::showSensingChosen(bool sensingChosen)
{
    setSensingModeForChannelButtons(sensingChosen);
    // Play is enabled exactly when sensing is not the chosen trigger.
    change(play, !sensingChosen);
}
