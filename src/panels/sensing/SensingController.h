#pragma once

#include "GetSensingConfigCommand.h"
#include "sensing/SensingFeedback.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

#include <vector>

namespace Communication {
class Stack;
}

// Force sensing of one chip slot: sends the button events a channel detects, the stored waveforms
// they play, the switch-off of a channel and the chip's sleep; reads the stored configuration back.
// It never waits for the board.
class SensingController : public QObject
{
    Q_OBJECT

public:
    SensingController(Communication::Stack& stack, unsigned char slotId);

    void setSensing(Sensing::Config config);
    void setFeedback(unsigned char channel, std::vector<Sensing::Feedback> feedbacks);
    void deactivate(unsigned char channel);
    void enableIcSleepMode();
    void getSensingConf();
    bool getDirectionValue(Sensing::Event event) const;

signals:
    void receivedSensingConfig(QMap<int, Sensing::Config> configs);

public slots:
    void loadConfig(QByteArray channelIdList);

private:
    Communication::Stack* stack;
    QueryCmd::SensingConfig sensingConfig;
    uint8_t slotId;
};
