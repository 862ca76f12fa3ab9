#pragma once

#include "HtolCommand.h"
#include "log/LoggerWidget.h"
#include "status/GeneralStatusWidget.h"
#include "status/MotherboardWidget.h"
#include "supply/TestEquipmentWidget.h"
#include "ups/UpsWidget.h"
#include "view/HtolTriggerWidget.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

class TextLogger;

namespace Communication {
class Stack;
}

namespace Htol {

// The working area of the HTOL monitor: its six panels, the rack's status events and the run.
// A run starts only with a log open, the UPS ready and the power supply ready; while it runs the
// totals are redrawn every 100 ms and every socket in error is logged; a stop writes the test
// summary; a low UPS battery stops the run, shuts the supply down and then closes the log.
class HtolView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int noErrorPeriodMs = 3600000;

    HtolView(Communication::Stack& stack, HtolController& controller);

    // Statuses of motherboards the rack does not have (id 12 and above), dropped unseen.
    int droppedStatusCount() const { return droppedStatuses; }

signals:
    void testsActive(bool active);
    void stopTests();

private slots:
    void startStopPressed(bool start);
    void resetPressed();
    void timerUpdate();
    void logFileManagement(bool start);
    void saveContext();
    void logSc(HtolScStatus status, uint8_t index);
    void shutdownProcedure();
    void logActive(bool active);
    void validatePreConditions();
    void shutdownTimeout();
    void traceNoError();
    void outputSwitchedOff();

private:
    void updateFields(HtolController::HtolStatus status);
    void log(const HtolController::HtolStatus& status);
    // The error table of one motherboard; a live status also restarts the no-error timer.
    void logMb(const HtolController::HtolStatus& status, bool live);
    void logHeader();
    void createUi();
    void connectUi();

    EventCmd::HtolCommand statusHandler;
    const int refreshPeriod = 100;
    QHBoxLayout* mainLayout;
    QVBoxLayout* leftColumn;
    QVBoxLayout* rightColumn;
    MotherboardWidget motherboards;
    TextLogger* logger;
    LoggerWidget loggerWidget;
    QVBoxLayout* loggerColumn;
    QHBoxLayout* upperRow;
    HtolTriggerWidget triggerWidget;
    GeneralStatusWidget generalStatus;
    UpsWidget upsWidget;
    TestEquipmentWidget testEquipmentWidget;
    HtolController* controller;
    QElapsedTimer runClock;
    QTimer refreshTimer;
    QTimer shutdownTimer;
    QTimer noErrorTimer;
    // Set by a UPS shutdown whose supply still has its output-off to send: the log stays open
    // until that last instruction is written.
    bool closeLogAfterOutputOff = false;
    int droppedStatuses = 0;
};

} // namespace Htol
