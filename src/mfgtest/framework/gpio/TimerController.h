#pragma once

#include <QObject>
#include <QTimer>

// A precise single-shot timer behind start and stop: timeout() once per startTimer(ms > 0),
// `ms` after the last start, unless stopped first.
class TimerController : public QObject
{
    Q_OBJECT

public:
    TimerController();
    ~TimerController() override;

    // 0 does nothing (a running timer goes on); any other time (re)starts the timer.
    void startTimer(unsigned int ms);
    void stopTimer();

signals:
    void timeout();

private slots:
    void timeOutSlot();

private:
    void connectController();

    QTimer* timer;
};
