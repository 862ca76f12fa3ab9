#pragma once

#include "trigger/TriggerChoices.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;

// How a slot's stored waveform is triggered and on which outputs it plays: Play and Stop, the GPIO
// interrupt and Sensing check boxes (one excludes the other), one toggle per output channel, and
// "Send configuration". It shows a TriggerChoices, its own or a slot's, and hands the user's
// actions to it; it sends nothing: every user action leaves as a signal of the choices (repeated
// by this panel).
class TriggerWidget : public QWidget
{
    Q_OBJECT

public:
    using Config = TriggerChoices::Config;

    TriggerWidget(unsigned char channelCount, unsigned char gpioNumber, QWidget* parent = nullptr);
    // Shows choices it does not own; building it changes nothing in them.
    TriggerWidget(TriggerChoices& choices, unsigned char gpioNumber, QWidget* parent = nullptr);

    // Only while the choices exist and the panel has not let go of them.
    TriggerChoices& choices() { return *shown; }
    // Stops showing the choices and handing them the user's actions, for good: the panel then
    // holds none and keeps showing what it last showed.
    void detachFromModel();

    Config getConfig();
    void configChanged(bool valid);
    void validateIcChannelAutoExclusivity();
    // Unchecking goes through the box's own reaction, so a checked box reports state 0.
    void enableSensing(bool enable);
    void setGpioInterrupt(bool on);
    // Shows a read-back sensing state without reporting it; clearing the GPIO box is reported.
    void setSensing(bool on);
    void setActiveChannel(QList<int> channels);
    void setActiveChannelMask(unsigned char mask);
    void configSensingForLoad(int state);
    void setSensingModeForChannelButtons(bool sensing);

signals:
    void sendConfigButtonPressed();
    void playButtonPressed();
    void stopButtonPressed();
    void sensingCheckboxStateChanged(int state);
    void gpioIntCheckboxStateChanged(int state);

public slots:
    void enableStopButton(uint32_t durationMs);

private:
    void createIcChannelGroupbox();
    void connectUI();
    void showChoices();

    // Null once the choices are gone before the panel, or it let go of them: it then shows what it
    // last showed.
    QPointer<TriggerChoices> shown;
    const uint8_t buttonCount = 4;
    QVBoxLayout mainLayout;
    QGroupBox* triggersGroup;
    QVBoxLayout* groupLayout;
    QHBoxLayout* checkBoxRow;
    QVBoxLayout* checkBoxColumn;
    QHBoxLayout* channelRow = nullptr;
    QPushButton* playButton;
    QPushButton* stopButton;
    QCheckBox* gpioInterruptBox;
    QCheckBox* sensingBox;
    QHBoxLayout* playRow;
    QPushButton* sendConfigButton;
    QGroupBox* channelGroup = nullptr; // only with more than one channel
    QList<QPushButton*> channelButtons;
    QTimer stopTimer;
};
