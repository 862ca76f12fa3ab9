#include "trigger/TriggerChoices.h"

namespace {

constexpr int buttonCount = 4;
constexpr int highestMaskBit = 7;

int stateOf(bool on)
{
    return on ? Qt::Checked : Qt::Unchecked;
}

} // namespace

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
    if (send == valid)
        return;
    send = valid;
    emit choicesChanged();
}

void TriggerChoices::validateIcChannelAutoExclusivity()
{
    configChanged(true);
}

void TriggerChoices::enableSensing(bool enable)
{
    if (!enable)
        setSensingBox(false);
    if (sensingOn != enable) {
        sensingOn = enable;
        emit choicesChanged();
    }
}

void TriggerChoices::setGpioInterrupt(bool on)
{
    if (gpio == on)
        return;
    gpio = on;
    emit choicesChanged();
    configInterrupt(stateOf(on));
}

void TriggerChoices::setSensing(bool on)
{
    // Shown without the box's own reaction: the board reported it, nothing is to be sent for it.
    if (sensing != on) {
        sensing = on;
        emit choicesChanged();
    }
    if (on)
        setGpioInterrupt(false);
    showSensingChosen(on);
}

void TriggerChoices::setActiveChannel(QList<int> chosen)
{
    if (checked.isEmpty())
        return;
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
    const QString title = sensingChosen ? "Sensing Channels" : "Output Channels";
    if (channelTitle != title) {
        channelTitle = title;
        emit choicesChanged();
    }
}

void TriggerChoices::setGpioChecked(bool on)
{
    setGpioInterrupt(on);
}

void TriggerChoices::setSensingChecked(bool on)
{
    setSensingBox(on);
}

void TriggerChoices::setChannelChecked(int index, bool on)
{
    if (!channelEnabled(index))
        return;
    if (checked[index] != on) {
        checked[index] = on;
        emit choicesChanged();
    }
    validateIcChannelAutoExclusivity();
}

void TriggerChoices::pressSendConfig()
{
    configChanged(false);
    emit sendConfigButtonPressed();
}

void TriggerChoices::pressPlay()
{
    if (!play)
        return;
    configChanged(false);
    emit playButtonPressed();
}

void TriggerChoices::pressStop()
{
    emit stopButtonPressed();
}

void TriggerChoices::setSensingBox(bool on)
{
    if (sensing == on)
        return;
    sensing = on;
    emit choicesChanged();
    configSensing(stateOf(on));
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
        setSensingBox(false);
    emit gpioIntCheckboxStateChanged(state);
}

void TriggerChoices::showSensingChosen(bool sensingChosen)
{
    setSensingModeForChannelButtons(sensingChosen);
    if (play != !sensingChosen) {
        play = !sensingChosen;
        emit choicesChanged();
    }
}
