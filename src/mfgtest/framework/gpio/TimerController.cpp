/*
 * Wraps one heap-allocated single-shot QTimer and re-emits its timeout as this object's own
 * timeout signal. startTimer sets the interval and restarts the timer, and stopTimer cancels a
 * shot that is still pending.
 */
#include "gpio/TimerController.h"

TimerController::TimerController()
    : timer(new QTimer)
{
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connectController();
}

TimerController::~TimerController()
{
    delete timer;
}

void TimerController::connectController()
{
    connect(timer, &QTimer::timeout, this, &TimerController::timeOutSlot, Qt::DirectConnection);
}

void TimerController::startTimer(unsigned int ms)
{
    if (ms == 0)
        return;
    timer->setInterval(int(ms));
    timer->start();
}

void TimerController::stopTimer()
{
    timer->stop();
}

void TimerController::timeOutSlot()
{
    emit timeout();
}
