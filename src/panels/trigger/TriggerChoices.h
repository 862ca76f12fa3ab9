#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

// What a slot's trigger panel holds, without its widgets: the chosen output channels, the GPIO
// interrupt and Sensing choices (one excludes the other), and which of the panel's buttons take
// input. A user's hand on the panel comes in through the set...Checked and press... calls and
// leaves as the same signals, in the same order, as from the panel's own buttons; the
// setters without "Checked" are the ones through which a slot shows what the board reported.
// A panel widget shows one of these and hands the user's actions to it.
class TriggerChoices : public QObject
{
    Q_OBJECT

public:
    struct Config {
        QList<int> channels; // chosen output channels, ascending
        bool gpioInterrupt = false;
        bool sensing = false;
    };

    explicit TriggerChoices(unsigned char channelCount, QObject* parent = nullptr);

    // The byte every per-chip waveform command carries: bit n set for every channel n of the
    // list, cut to one byte.
    static uint8_t channelMask(const QList<int>& channels);

    // A one-channel chip has no channel buttons: its channel list is {0}.
    Config getConfig() const;
    void configChanged(bool valid);
    void validateIcChannelAutoExclusivity();
    // Unchecking goes through the box's own reaction, so a checked box reports state 0.
    void enableSensing(bool enable);
    // As a program's tick of the box: a change is reported, with the exclusion.
    void setGpioInterrupt(bool on);
    // Shows a read-back sensing state without reporting it; clearing the GPIO box is reported.
    void setSensing(bool on);
    void setActiveChannel(QList<int> channels);
    void setActiveChannelMask(unsigned char mask);
    void configSensingForLoad(int state);
    void setSensingModeForChannelButtons(bool sensing);

    // The user's hand on the panel.
    void setGpioChecked(bool on);
    void setSensingChecked(bool on);
    // A channel button toggled and released.
    void setChannelChecked(int index, bool on);
    void pressSendConfig();
    void pressPlay();
    void pressStop();

    // What the panel shows.
    unsigned char channelCount() const { return channels; }
    // 4 with more than one channel, else 0.
    int channelButtonCount() const;
    bool channelChecked(int index) const;
    bool channelEnabled(int index) const;
    bool gpioChecked() const { return gpio; }
    bool sensingChecked() const { return sensing; }
    bool sensingEnabled() const { return sensingOn; }
    bool playEnabled() const { return play; }
    bool sendConfigEnabled() const { return send; }
    QString channelGroupTitle() const { return channelTitle; }

signals:
    void sendConfigButtonPressed();
    void playButtonPressed();
    void stopButtonPressed();
    void sensingCheckboxStateChanged(int state);
    void gpioIntCheckboxStateChanged(int state);
    // Anything the panel shows changed.
    void choicesChanged();

private:
    void configSensing(int state);
    void configInterrupt(int state);
    void showSensingChosen(bool sensing);
    // Sets a shown value; true, and reported to the panel, when it changed.
    template <typename T>
    bool change(T& shown, const T& value);

    unsigned char channels;
    QList<bool> checked; // one per channel button
    bool gpio = false;
    bool sensing = false;
    bool sensingOn = true;
    bool play = true;
    bool send = false;
    QString channelTitle = "Output Channel";
};
