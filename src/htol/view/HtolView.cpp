/*
 * Lays out the HTOL monitor's panels and runs a test session. Trigger buttons go both to the
 * controller and to this view. Each status event from statusHandler is checked, logged and passed
 * to the general-status and motherboard panels. Starting a run writes "start" to the text logger
 * and arms a refresh timer that re-arms itself. Stopping halts the timers and writes a summary
 * plus every board's stored error table. A UPS shutdown stops the run, then from the event loop
 * shuts the supply down and closes the log, at once or once the output is reported off.
 */
#include "view/HtolView.h"

#include "log/TextLogger.h"
#include "ui/OperatorMessages.h"

#include <QDebug>
#include <QStandardPaths>

#include <iostream>

namespace Htol {
namespace {

// The same stretch factor for the logger, trigger and general-status panels, so they share their
// layouts' space evenly; the widths below go to the text logger with each piece of text.
constexpr int columnStretch = 32;
constexpr int summaryWidth = 60;
constexpr int totalTimeWidth = 13;
constexpr int rowBreakWidth = 5;
constexpr int columnWidth = 7;

// True when any of the socket's six counters is non-zero; logMb skips sockets for which this is
// false.
bool hasErrors(const HtolScStatus& socket)
{
    return socket.icErrorOvv != 0 || socket.icErrorOvt != 0 || socket.state != 0 || socket.fifo != 0
        || socket.spi != 0 || socket.output != 0;
}

} // namespace

HtolView::HtolView(Communication::Stack& stack, HtolController& controller)
    : statusHandler(stack)
    , mainLayout(new QHBoxLayout)
    , leftColumn(new QVBoxLayout)
    , rightColumn(new QVBoxLayout)
    , logger(TextLogger::getInstance())
    , loggerColumn(new QVBoxLayout)
    , upperRow(new QHBoxLayout)
    , controller(&controller)
    , refreshTimer(this)
    , shutdownTimer(this)
    , noErrorTimer(this)
{
    refreshTimer.setObjectName(QStringLiteral("refreshTimer"));
    shutdownTimer.setObjectName(QStringLiteral("shutdownTimer"));
    noErrorTimer.setObjectName(QStringLiteral("noErrorTimer"));
    // Single-shot: timerUpdate re-arms it at the end of each refresh, so the 100 ms period runs
    // from the end of one refresh to the next.
    refreshTimer.setSingleShot(true);
    createUi();
    connectUi();
    // The UPS and supply sections stay disabled until the logger widget reports an active log
    // through logActive.
    upsWidget.enableSection(false);
    testEquipmentWidget.enableSection(false);
}

void HtolView::createUi()
{
    for (QWidget* panel :
         std::initializer_list<QWidget*>{&motherboards, &generalStatus, &upsWidget, &testEquipmentWidget})
        panel->setContentsMargins(0, 0, 0, 0);

    loggerColumn->addWidget(&loggerWidget, columnStretch);
    loggerColumn->addWidget(&triggerWidget, columnStretch);
    upperRow->addLayout(loggerColumn);
    upperRow->addWidget(&generalStatus, columnStretch);
    leftColumn->addLayout(upperRow);
    leftColumn->addWidget(&upsWidget, 0, Qt::AlignTop);
    leftColumn->addWidget(&testEquipmentWidget, 0, Qt::AlignTop);
    leftColumn->setAlignment(Qt::AlignTop);
    rightColumn->addWidget(&motherboards);

    // The left column gets one part of the spare width and the motherboards column four.
    mainLayout->addLayout(leftColumn, 1);
    mainLayout->addLayout(rightColumn, 4);
    mainLayout->addStretch();
    mainLayout->setSpacing(2);
    mainLayout->setContentsMargins(5, 5, 5, 5);
    setLayout(mainLayout);
    // Run once the panels exist, so the trigger starts enabled only if the log, UPS and supply are
    // already ready.
    validatePreConditions();
}

void HtolView::connectUi()
{
    // The controller sends the command first; the view's own handling follows.
    connect(&triggerWidget, &HtolTriggerWidget::startStopPressed, controller, &HtolController::sendStartStop);
    connect(&triggerWidget, &HtolTriggerWidget::startStopPressed, this, &HtolView::startStopPressed);
    connect(&triggerWidget, &HtolTriggerWidget::resetMcuPressed, controller, &HtolController::sendReset);
    // Resetting values clears both panels; resetting the MCU also clears the general status and
    // then disables the whole view through resetPressed.
    connect(&triggerWidget, &HtolTriggerWidget::resetValuesPressed, &motherboards, &MotherboardWidget::reset);
    connect(&triggerWidget, &HtolTriggerWidget::resetValuesPressed, &generalStatus, &GeneralStatusWidget::reset);
    connect(&triggerWidget, &HtolTriggerWidget::resetMcuPressed, &generalStatus, &GeneralStatusWidget::reset);
    connect(&triggerWidget, &HtolTriggerWidget::resetMcuPressed, this, &HtolView::resetPressed);
    // Every status event from the rack enters through updateFields.
    connect(&statusHandler, &EventCmd::HtolCommand::htolStatusUpdate, this, &HtolView::updateFields);
    connect(&refreshTimer, &QTimer::timeout, this, &HtolView::timerUpdate);
    connect(&shutdownTimer, &QTimer::timeout, this, &HtolView::shutdownTimeout);
    connect(&noErrorTimer, &QTimer::timeout, this, &HtolView::traceNoError);
    // stopTests, emitted by a UPS shutdown, forces the trigger widget to stop.
    connect(this, &HtolView::stopTests, &triggerWidget, &HtolTriggerWidget::forceStop);
    connect(this, &HtolView::testsActive, &upsWidget, &UpsWidget::testsInProgress);
    connect(&upsWidget, &UpsWidget::shutdown, this, &HtolView::shutdownProcedure);
    // Either section reporting a readiness change re-evaluates whether the run may start.
    connect(&upsWidget, &UpsWidget::validatePreConditions, this, &HtolView::validatePreConditions);
    connect(&testEquipmentWidget, &TestEquipmentWidget::validatePreConditions, this, &HtolView::validatePreConditions);
    connect(&loggerWidget, &LoggerWidget::logActive, this, &HtolView::logActive);
    connect(&testEquipmentWidget, &TestEquipmentWidget::outputSwitchedOff, this, &HtolView::outputSwitchedOff);
}

void HtolView::validatePreConditions()
{
    // All three must hold; any one failing disables the start/stop section.
    triggerWidget.enableSection(logger->isOpen() && upsWidget.isUpsReady()
                                && testEquipmentWidget.isTestEquipmentReady());
}

void HtolView::logActive(bool active)
{
    // Opening the log unlocks the UPS and supply sections; closing it locks them again.
    upsWidget.enableSection(active);
    testEquipmentWidget.enableSection(active);
}

void HtolView::startStopPressed(bool start)
{
    if (start) {
        logFileManagement(true);
        // runClock restarts together with the first refresh, so the first tick measures time from
        // the start.
        refreshTimer.start(refreshPeriod);
        runClock.start();
        emit testsActive(true);
    } else {
        // The timers stop first so no hourly trace follows the stop; the summary is written last,
        // by logFileManagement.
        refreshTimer.stop();
        noErrorTimer.stop();
        emit testsActive(false);
        logFileManagement(false);
    }
}

void HtolView::logFileManagement(bool start)
{
    std::cout << "htol - desktopPath : "
              << QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString() << std::flush;
    if (start) {
        logger->info(QStringLiteral("start"));
        return;
    }
    // The summary goes before the stop line, and both use the same elapsed-time text.
    saveContext();
    logger->info(QStringLiteral("stopped after %2").arg(generalStatus.getElapsedTimeInText()));
}

void HtolView::timerUpdate()
{
    // restart() hands over the milliseconds since the previous tick (about 100) and begins the
    // next measure, so each refresh gets only its own slice.
    generalStatus.refresh(runClock.restart());
    motherboards.refresh();
    refreshTimer.start(refreshPeriod);
}

void HtolView::updateFields(HtolController::HtolStatus status)
{
    // The rack has twelve motherboards; the id byte of the event runs to 255.
    if (!MotherboardWidget::hasMotherboard(status.mbId)) {
        // Counted for droppedStatusCount(); such a status reaches neither the log nor the panels.
        ++droppedStatuses;
        qWarning() << "HTOL status of motherboard" << status.mbId << "dropped: the rack has no such motherboard";
        return;
    }
    log(status);
    generalStatus.updateFields(status, &motherboards);
    motherboards.updateFields(status);
}

void HtolView::log(const HtolController::HtolStatus& status)
{
    // One box per process: the flag is set before the box opens, so that statuses arriving
    // while it is open do not open another.
    static bool msgOnScreen = false;
    // A status during a run is logged. One arriving before this program has started a run means
    // the board is already testing, so the panels are frozen and the operator told. The flag is
    // set in both branches, so once any status has been seen during a run, no box follows.
    if (triggerWidget.isStarted()) {
        msgOnScreen = true;
        logMb(status, true);
    } else if (!msgOnScreen) {
        msgOnScreen = true;
        motherboards.setEnabled(false);
        generalStatus.setEnabled(false);
        tellOperator(QStringLiteral("Tests already running. Reset the MCU."));
    }
}

void HtolView::logMb(const HtolController::HtolStatus& status, bool live)
{
    bool first = true;
    for (int socket = 0; socket < Htol::HtolStatus::socketCount; ++socket) {
        const HtolScStatus& counts = status.scStatus[socket];
        // Disabled sockets are skipped even when their counters show errors.
        if (!motherboards.isDutEnabled(status.mbId, static_cast<uint8_t>(socket)) || !hasErrors(counts))
            continue;
        // Each socket in error restarts the hour, so the no-error trace is written only after an
        // hour without one, and never before a first error.
        if (live)
            noErrorTimer.start(noErrorPeriodMs);
        // The board line and column header appear once, above the first socket in error, and a
        // board without one writes nothing. For example, sockets 3 and 7 in error give one Mb Id
        // line, one header and two rows.
        if (first) {
            logger->error(QStringLiteral("Mb Id %1").arg(status.mbId), generalStatus.getElapsedTimeInText());
            logHeader();
            first = false;
        }
        logSc(counts, static_cast<uint8_t>(socket));
    }
}

void HtolView::logHeader()
{
    logger->data(QStringLiteral("\n"), rowBreakWidth);
    for (const char* header :
         {"ScId   ", "Spi    ", "State  ", "IC_ERROR_OVV    ", "IC_ERROR_OVT    ", "Output ", "Fifo   "})
        logger->data(QString::fromLatin1(header), columnWidth);
}

void HtolView::logSc(HtolScStatus status, uint8_t index)
{
    logger->data(QStringLiteral("\n"), rowBreakWidth);
    // Values follow the header's order: socket index, Spi, State, OVV, OVT, Output, Fifo.
    for (qint64 value :
         {qint64(index), status.spi, status.state, status.icErrorOvv, status.icErrorOvt, status.output, status.fifo})
        logger->data(QStringLiteral("%1").arg(value), columnWidth);
}

void HtolView::saveContext()
{
    const QList<GeneralStatusWidget::StatusFieldValues> summary = generalStatus.getSummary();
    logger->data(QStringLiteral("\n"), 0);
    // A 60-wide title centred between '=' fill.
    logger->data(QStringLiteral("Test Summary"), summaryWidth, QTextStream::AlignCenter, QLatin1Char('='));
    logger->data(QStringLiteral("\n"), 0);
    logger->data(QStringLiteral("Total time: %1").arg(generalStatus.getElapsedTimeInText()), totalTimeWidth);
    for (const GeneralStatusWidget::StatusFieldValues& entry : summary) {
        logger->data(QStringLiteral("\n"), 0);
        logger->data(QStringLiteral("%1 : %2").arg(entry.name).arg(entry.value), 0);
    }
    logger->data(QStringLiteral("\n"), 0);
    // Stored statuses are logged with live false, so the summary never re-arms the no-error timer
    // after the stop.
    for (int motherboard = 0; motherboard < MotherboardWidget::motherboardCount; ++motherboard)
        logMb(motherboards.getMbStatus(static_cast<uint8_t>(motherboard)), false);
}

void HtolView::traceNoError()
{
    logger->info(QStringLiteral("%1 %2 %3")
                     .arg(QStringLiteral("Info, tests in progress.  No error detected in last"))
                     .arg(60)
                     .arg(QStringLiteral("minutes")),
                 generalStatus.getElapsedTimeInText());
    // Re-armed for another hour, so the trace repeats hourly while no error arrives.
    noErrorTimer.start(noErrorPeriodMs);
}

void HtolView::resetPressed()
{
    // Disabling the view disables every panel in it; the operator is told to disconnect.
    setEnabled(false);
    tellOperator(QStringLiteral("MCU resseted. Please hit the disconnect button."));
}

void HtolView::shutdownProcedure()
{
    logger->info(QStringLiteral("Stop tests"));
    // stopTests reaches the trigger's forceStop before the supply is touched.
    emit stopTests();
    shutdownTimer.setSingleShot(true);
    // A zero delay runs shutdownTimeout from the event loop, after the handlers of stopTests have
    // returned.
    shutdownTimer.start(0);
}

void HtolView::shutdownTimeout()
{
    // True when the supply still has an output-off to report; the log then stays open until
    // outputSwitchedOff.
    closeLogAfterOutputOff = testEquipmentWidget.shutdownPowerSupply();
    if (!closeLogAfterOutputOff)
        loggerWidget.close();
}

void HtolView::outputSwitchedOff()
{
    // Output-off reports outside a UPS shutdown leave the log alone, and clearing the flag closes
    // it only once.
    if (!closeLogAfterOutputOff)
        return;
    closeLogAfterOutputOff = false;
    loggerWidget.close();
}

} // namespace Htol
