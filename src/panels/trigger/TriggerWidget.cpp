/*
 * Builds the trigger panel's widgets and keeps them in step with a TriggerChoices. The user's
 * clicks and toggles go into the choices, and each choicesChanged signal makes showChoices copy
 * the choices' checked and enabled states back onto the widgets with their signals blocked, so
 * showing is never reported back as a user action. The panel re-emits the choices' own action
 * signals unchanged. The QPointer to the choices goes null when they are destroyed or when
 * detachFromModel lets go; after that the forwarding methods do nothing and getConfig returns an
 * empty Config. The Stop button's state is the only state the panel keeps itself, and a
 * single-shot timer sets how long it stays enabled.
 */
#include "trigger/TriggerWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

// The new choices are made without a parent and bound by reference for the delegating constructor.
// Reparenting them to this panel afterwards makes Qt delete them with it. The other constructor
// leaves ownership with the caller.
TriggerWidget::TriggerWidget(unsigned char channelCount, unsigned char gpioNumber, QWidget* parent)
    : TriggerWidget(*new TriggerChoices(channelCount), gpioNumber, parent)
{
    // Choices of its own go with the panel.
    shown->setParent(this);
}

TriggerWidget::TriggerWidget(TriggerChoices& choices, unsigned char gpioNumber, QWidget* parent)
    : QWidget(parent)
    , shown(&choices)
    , mainLayout(this)
    , triggersGroup(new QGroupBox(tr("Triggers")))
    , groupLayout(new QVBoxLayout)
    , checkBoxRow(new QHBoxLayout)
    , checkBoxColumn(new QVBoxLayout)
    , playButton(new QPushButton("Play"))
    , stopButton(new QPushButton("Stop"))
    , gpioInterruptBox(new QCheckBox(QString("GPIO Interrupt (IO %1)").arg(gpioNumber)))
    , sensingBox(new QCheckBox("Sensing"))
    , playRow(new QHBoxLayout)
    , sendConfigButton(new QPushButton("Send configuration"))
{
    // The two trigger boxes sit stacked in a column, pushed right by a stretch of 1 against the
    // column's 10.
    checkBoxColumn->addWidget(gpioInterruptBox);
    checkBoxColumn->addWidget(sensingBox);
    checkBoxRow->addStretch(1);
    checkBoxRow->addLayout(checkBoxColumn, 10);

    // A one-channel chip offers no channel choice.
    if (shown->channelButtonCount() > 0)
        createIcChannelGroupbox();

    // Single-shot, so one timeout disables Stop once per play; Stop starts disabled until
    // enableStopButton is called.
    stopTimer.setSingleShot(true);
    stopButton->setEnabled(false);
    playButton->setObjectName("PlayButton");
    stopButton->setObjectName("StopButton");

    // Stop sits beside Play: it is only of use while a long waveform plays.
    playRow->setContentsMargins(0, 0, 0, 0);
    playRow->addWidget(playButton);
    playRow->addWidget(stopButton);
    groupLayout->addLayout(playRow, 0);
    groupLayout->addStretch(2);
    groupLayout->addLayout(checkBoxRow, 1);
    groupLayout->addStretch(10);
    groupLayout->setContentsMargins(10, 20, 10, 10);

    gpioInterruptBox->setObjectName("SynthesizerComboBox");
    sensingBox->setObjectName("SynthesizerComboBox");
    triggersGroup->setLayout(groupLayout);
    triggersGroup->setMinimumWidth(250);
    triggersGroup->setObjectName("SynthesizerGroupBox");
    sendConfigButton->setObjectName("ConfigButton");

    mainLayout.setContentsMargins(0, 0, 0, 0);
    mainLayout.addWidget(triggersGroup, 0);
    mainLayout.addStretch(5);
    mainLayout.addWidget(sendConfigButton, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    // A bare widget with stretch 100 takes nearly all leftover height, which keeps the group and
    // the send button near the top.
    mainLayout.addWidget(new QWidget, 100);

    // The first showChoices runs before connectUI, so the initial states are copied in while no
    // signal path exists yet.
    showChoices();
    connectUI();
    setEnabled(true);
}

void TriggerWidget::createIcChannelGroupbox()
{
    channelGroup = new QGroupBox;
    channelRow = new QHBoxLayout(channelGroup);
    channelGroup->setObjectName("ChannelOutputGroupBox");
    channelRow->setContentsMargins(15, 15, 15, 15);
    channelRow->setSpacing(5);
    // Creates buttonCount buttons named CH0 upward; each button's index is the channel index later
    // passed to the choices and read back by showChoices.
    for (int index = 0; index < buttonCount; ++index) {
        auto* button = new QPushButton(QString("CH%1").arg(index));
        button->setObjectName("ChannelButton");
        button->setCheckable(true);
        channelButtons.append(button);
        channelRow->addWidget(button);
    }
    groupLayout->addWidget(channelGroup, 1);
}

void TriggerWidget::connectUI()
{
    // The buttons' own state changes are the user's: the choices take them and decide what the
    // panel shows, the exclusion of the two boxes included.
    for (int index = 0; index < channelButtons.size(); ++index)
        connect(channelButtons[index], &QPushButton::clicked, this, [this, index](bool on) {
            // Each lambda checks the QPointer because the choices may be destroyed or detached
            // while the buttons still emit.
            if (shown)
                shown->setChannelChecked(index, on);
        });
    connect(gpioInterruptBox, &QCheckBox::toggled, this, [this](bool on) {
        if (shown)
            shown->setGpioChecked(on);
    });
    connect(sensingBox, &QCheckBox::toggled, this, [this](bool on) {
        if (shown)
            shown->setSensingChecked(on);
    });
    connect(sendConfigButton, &QPushButton::released, this, [this] {
        if (shown)
            shown->pressSendConfig();
    });
    connect(playButton, &QPushButton::released, this, [this] {
        if (shown)
            shown->pressPlay();
    });
    connect(stopButton, &QPushButton::released, this, [this] {
        // Stop disables itself and cancels the pending timeout before telling the choices, so one
        // play cannot be stopped twice through the button.
        stopButton->setEnabled(false);
        stopTimer.stop();
        if (shown)
            shown->pressStop();
    });
    // The connection's context is the stop button, so it ends if that button is destroyed.
    connect(&stopTimer, &QTimer::timeout, stopButton, [this] { stopButton->setEnabled(false); });

    // These connections bind the object held at this moment; the signal-to-signal connections
    // re-emit each choice signal as the panel's own, with the same arguments.
    TriggerChoices* choices = shown.data();
    connect(choices, &TriggerChoices::choicesChanged, this, &TriggerWidget::showChoices);
    connect(choices, &TriggerChoices::sendConfigButtonPressed, this, &TriggerWidget::sendConfigButtonPressed);
    connect(choices, &TriggerChoices::playButtonPressed, this, &TriggerWidget::playButtonPressed);
    connect(choices, &TriggerChoices::stopButtonPressed, this, &TriggerWidget::stopButtonPressed);
    connect(choices, &TriggerChoices::sensingCheckboxStateChanged, this, &TriggerWidget::sensingCheckboxStateChanged);
    connect(choices, &TriggerChoices::gpioIntCheckboxStateChanged, this, &TriggerWidget::gpioIntCheckboxStateChanged);
}

void TriggerWidget::detachFromModel()
{
    if (!shown)
        return;
    // Removes every connection from the choices to this panel; the UI lambdas stay connected and
    // see the null pointer instead.
    disconnect(shown, nullptr, this, nullptr);
    shown = nullptr;
}

void TriggerWidget::showChoices()
{
    if (!shown)
        return;
    const TriggerChoices& choices = *shown;
    for (int index = 0; index < channelButtons.size(); ++index) {
        // Blocking keeps setChecked from emitting a signal back into the choices; the blocker is
        // released at the end of each pass.
        const QSignalBlocker blocker(channelButtons[index]);
        channelButtons[index]->setChecked(choices.channelChecked(index));
        channelButtons[index]->setEnabled(choices.channelEnabled(index));
    }
    if (channelGroup)
        channelGroup->setTitle(choices.channelGroupTitle());
    {
        // Both boxes are blocked together, because the choices decide their exclusion and an
        // unblocked toggle here would be handed back to them as a user action.
        const QSignalBlocker blockGpio(gpioInterruptBox);
        const QSignalBlocker blockSensing(sensingBox);
        gpioInterruptBox->setChecked(choices.gpioChecked());
        sensingBox->setChecked(choices.sensingChecked());
    }
    // setEnabled emits no toggled signal, so these calls sit outside the blockers.
    sensingBox->setEnabled(choices.sensingEnabled());
    playButton->setEnabled(choices.playEnabled());
    sendConfigButton->setEnabled(choices.sendConfigEnabled());
}

TriggerWidget::Config TriggerWidget::getConfig()
{
    // Once detached, the panel reports a default-constructed Config.
    return shown ? shown->getConfig() : Config{};
}

void TriggerWidget::configChanged(bool valid)
{
    if (shown)
        shown->configChanged(valid);
}

void TriggerWidget::validateIcChannelAutoExclusivity()
{
    if (shown)
        shown->validateIcChannelAutoExclusivity();
}

void TriggerWidget::enableSensing(bool enable)
{
    if (shown)
        shown->enableSensing(enable);
}

void TriggerWidget::setGpioInterrupt(bool on)
{
    if (shown)
        shown->setGpioInterrupt(on);
}

void TriggerWidget::setSensing(bool on)
{
    if (shown)
        shown->setSensing(on);
}

void TriggerWidget::setActiveChannel(QList<int> channels)
{
    // The list is moved on to the choices rather than copied again.
    if (shown)
        shown->setActiveChannel(std::move(channels));
}

void TriggerWidget::setActiveChannelMask(unsigned char mask)
{
    if (shown)
        shown->setActiveChannelMask(mask);
}

void TriggerWidget::configSensingForLoad(int state)
{
    if (shown)
        shown->configSensingForLoad(state);
}

void TriggerWidget::setSensingModeForChannelButtons(bool sensing)
{
    if (shown)
        shown->setSensingModeForChannelButtons(sensing);
}

void TriggerWidget::enableStopButton(uint32_t durationMs)
{
    stopButton->setEnabled(true);
    // QTimer takes an int, so the duration is clamped first. For example, 3000 ms runs as 3000,
    // while 4000000000 ms does not fit and is cut to 2147483647. A new call restarts the timer.
    stopTimer.start(static_cast<int>(std::min<uint32_t>(durationMs, INT32_MAX)));
}
