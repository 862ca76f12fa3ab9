#include "trigger/TriggerWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int highestMaskBit = 7;

} // namespace

TriggerWidget::TriggerWidget(unsigned char channelCount, unsigned char gpioNumber, QWidget* parent)
    : QWidget(parent)
    , channelCount(channelCount)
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
    checkBoxColumn->addWidget(gpioInterruptBox);
    checkBoxColumn->addWidget(sensingBox);
    checkBoxRow->addStretch(1);
    checkBoxRow->addLayout(checkBoxColumn, 10);

    // A one-channel chip offers no channel choice.
    if (channelCount > 1)
        createIcChannelGroupbox();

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
    sendConfigButton->setEnabled(false);
    sendConfigButton->setObjectName("ConfigButton");

    mainLayout.setContentsMargins(0, 0, 0, 0);
    mainLayout.addWidget(triggersGroup, 0);
    mainLayout.addStretch(5);
    mainLayout.addWidget(sendConfigButton, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    mainLayout.addWidget(new QWidget, 100);

    connectUI();
    setEnabled(true);
}

void TriggerWidget::createIcChannelGroupbox()
{
    channelGroup = new QGroupBox("Output Channel");
    channelRow = new QHBoxLayout(channelGroup);
    channelGroup->setObjectName("ChannelOutputGroupBox");
    channelRow->setContentsMargins(15, 15, 15, 15);
    channelRow->setSpacing(5);
    for (int index = 0; index < buttonCount; ++index) {
        auto* button = new QPushButton(QString("CH%1").arg(index));
        button->setObjectName("ChannelButton");
        button->setCheckable(true);
        button->setEnabled(index < channelCount);
        channelButtons.append(button);
        channelRow->addWidget(button);
        connect(button, &QPushButton::released, this, &TriggerWidget::validateIcChannelAutoExclusivity);
    }
    channelButtons.first()->setChecked(true);
    groupLayout->addWidget(channelGroup, 1);
}

void TriggerWidget::connectUI()
{
    connect(sendConfigButton, &QPushButton::released, sendConfigButton, [this] {
        sendConfigButton->setEnabled(false);
        emit sendConfigButtonPressed();
    });
    connect(playButton, &QPushButton::released, playButton, [this] {
        sendConfigButton->setEnabled(false);
        emit playButtonPressed();
    });
    connect(stopButton, &QPushButton::released, stopButton, [this] {
        stopButton->setEnabled(false);
        stopTimer.stop();
        emit stopButtonPressed();
    });
    connect(&stopTimer, &QTimer::timeout, stopButton, [this] { stopButton->setEnabled(false); });
    connect(sensingBox, &QCheckBox::stateChanged, this, &TriggerWidget::configSensing);
    connect(gpioInterruptBox, &QCheckBox::stateChanged, this, &TriggerWidget::configInterrupt);
}

TriggerWidget::Config TriggerWidget::getConfig()
{
    Config config;
    if (channelButtons.isEmpty())
        config.channels = {0};
    for (int index = 0; index < channelButtons.size(); ++index)
        if (channelButtons[index]->isChecked())
            config.channels.append(index);
    config.gpioInterrupt = gpioInterruptBox->checkState() == Qt::Checked;
    config.sensing = sensingBox->checkState() == Qt::Checked;
    return config;
}

void TriggerWidget::configChanged(bool valid)
{
    sendConfigButton->setEnabled(valid);
}

void TriggerWidget::validateIcChannelAutoExclusivity()
{
    sendConfigButton->setEnabled(true);
}

void TriggerWidget::enableSensing(bool enable)
{
    if (!enable)
        sensingBox->setChecked(false);
    sensingBox->setEnabled(enable);
}

void TriggerWidget::setGpioInterrupt(bool on)
{
    gpioInterruptBox->setChecked(on);
}

void TriggerWidget::setSensing(bool on)
{
    {
        const QSignalBlocker blocker(sensingBox);
        sensingBox->setChecked(on);
    }
    if (on)
        gpioInterruptBox->setChecked(false);
    showSensingChosen(on);
}

void TriggerWidget::setActiveChannel(QList<int> channels)
{
    if (channelButtons.isEmpty())
        return;
    for (QPushButton* button : channelButtons)
        button->setChecked(false);
    for (int channel : channels)
        if (channel >= 0 && channel < channelButtons.size())
            channelButtons[channel]->setChecked(true);
}

void TriggerWidget::setActiveChannelMask(unsigned char mask)
{
    QList<int> channels;
    for (int index = 0; index < channelButtons.size() && index <= highestMaskBit; ++index)
        if (mask & (1u << index))
            channels.append(index);
    setActiveChannel(channels);
}

void TriggerWidget::configSensingForLoad(int state)
{
    if (state != Qt::Unchecked)
        gpioInterruptBox->setChecked(false);
    showSensingChosen(state != Qt::Unchecked);
}

void TriggerWidget::setSensingModeForChannelButtons(bool sensing)
{
    if (channelGroup)
        channelGroup->setTitle(sensing ? "Sensing Channels" : "Output Channels");
}

void TriggerWidget::enableStopButton(uint32_t durationMs)
{
    stopButton->setEnabled(true);
    stopTimer.start(static_cast<int>(std::min<uint32_t>(durationMs, INT32_MAX)));
}

void TriggerWidget::configSensing(int state)
{
    configSensingForLoad(state);
    emit sensingCheckboxStateChanged(state);
}

void TriggerWidget::configInterrupt(int state)
{
    if (state != Qt::Unchecked)
        sensingBox->setChecked(false);
    emit gpioIntCheckboxStateChanged(state);
}

void TriggerWidget::showSensingChosen(bool sensing)
{
    playButton->setEnabled(!sensing);
    setSensingModeForChannelButtons(sensing);
}
