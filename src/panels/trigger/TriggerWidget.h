#pragma once

#include <QList>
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
// "Send configuration". It sends nothing: every user action leaves as a signal.
class TriggerWidget : public QWidget
{
    Q_OBJECT

public:
    struct Config {
        QList<int> channels; // chosen output channels, ascending
        bool gpioInterrupt = false;
        bool sensing = false;
    };

    TriggerWidget(unsigned char channelCount, unsigned char gpioNumber, QWidget* parent = nullptr);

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

private slots:
    void configSensing(int state);
    void configInterrupt(int state);

private:
    void createIcChannelGroupbox();
    void connectUI();
    void showSensingChosen(bool sensing);

    uint8_t channelCount;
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
