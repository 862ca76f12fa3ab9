/*
 * Tests `HtolView` against a simulated board over a communication stack that is opened in init and
 * torn down in cleanup. The board sends `CMD_HTOL_STATUS` events, and `deliver` waits until the
 * stack reports one more application frame. Start needs an open log, with the UPS and supply
 * panels each disabled by their boxes. Log files are compared after elapsed durations are
 * normalised, and the board's recorded frames are checked for the requests the view sent. Slot
 * order matters: the first slot relies on the reset box opening only once per process.
 */
#include "BoardLink.h"
#include "CmdNames.h"
#include "HtolStatusPayload.h"
#include "HtolTestMain.h"
#include "LogFile.h"
#include "ModalAnswerer.h"
#include "StreamCapture.h"
#include "TestLog.h"
#include "log/LoggerWidget.h"
#include "status/Motherboard.h"
#include "supply/TestEquipmentWidget.h"
#include "ups/UpsWidget.h"
#include "view/HtolView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The log with its time stamps and elapsed times taken out.
QStringList normalisedLog(const QString& path)
{
    // Elapsed durations such as "0:00:05,123" become "<elapsed>".
    static const QRegularExpression elapsed(QStringLiteral("\\d+:\\d\\d:\\d\\d,\\d{3}"));
    QStringList lines = logFileLines(path);
    for (QString& line : lines)
        line.replace(elapsed, QStringLiteral("<elapsed>"));
    return lines;
}

// Keeps frames whose flags bit 0 is clear and whose command matches, in arrival order. For
// example, Start and Stop both give `CMD_HTOL_START` frames, with payloads 01 and 00.
QList<SimulatedFrame> requestsOf(const QList<SimulatedFrame>& frames, int command)
{
    QList<SimulatedFrame> requests;
    for (const SimulatedFrame& frame : frames)
        if ((frame.flags & 1) == 0 && frame.command == command)
            requests << frame;
    return requests;
}

// The log's socket-table header, compared with its exact spacing.
const QString headerLine = "    ScId   Spi    State  IC_ERROR_OVV    IC_ERROR_OVT    Output Fifo   ";

} // namespace

class TestHtolView : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    std::unique_ptr<HtolController> controller;
    std::unique_ptr<Htol::HtolView> view;
    std::unique_ptr<QSignalSpy> delivered;
    TestLog log;

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : view->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    QCheckBox* disableBoxOf(QWidget* panel) const { return panel->findChild<QCheckBox*>(); }
    UpsWidget* ups() const { return view->findChild<UpsWidget*>(); }
    TestEquipmentWidget* supply() const { return view->findChild<TestEquipmentWidget*>(); }
    QTimer* timer(const char* name) const { return view->findChild<QTimer*>(name); }
    QStringList generalTexts() const
    {
        QStringList texts;
        for (QLineEdit* field : view->findChildren<QLineEdit*>("StatusLineEdit"))
            texts << field->text();
        return texts;
    }

    void deliver(const QByteArray& payload)
    {
        // Exactly one new frame must arrive within 3 s.
        const int before = delivered->count();
        QVERIFY(board->sendEvent(CMD_HTOL_STATUS, payload));
        QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), before + 1, 3000);
    }

    // Through the log file panel, as the operator does.
    void openLog()
    {
        // Each call writes a new file name into the log panel's field, so every test logs to its
        // own file.
        view->findChild<LoggerWidget*>()->findChild<QLineEdit*>("MbLineEdit")->setText(log.nextPath());
        QTest::mouseClick(button("Open"), Qt::LeftButton);
        QVERIFY(TextLogger::getInstance()->isOpen());
    }

    void leaveUpsAndSupplyOut()
    {
        disableBoxOf(ups())->setChecked(true);
        disableBoxOf(supply())->setChecked(true);
    }

    void startRun()
    {
        // With the log open, Start asks whether to append. That box is modal, so `released` is
        // queued and the answerer says Yes; the helper then waits for the Stop caption.
        ModalAnswerer user(QMessageBox::Yes);
        QVERIFY(button("Start")->isEnabled());
        QTimer::singleShot(0, button("Start"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        QTRY_VERIFY(button("Stop"));
    }

private slots:
    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        // Made before the controller and view so it counts every frame they receive.
        delivered = std::make_unique<QSignalSpy>(stack.get(), &Communication::Stack::applicationFrameQuery);
        controller = std::make_unique<HtolController>(*stack);
        view = std::make_unique<Htol::HtolView>(*stack, *controller);
        view->resize(1600, 1000);
    }

    void cleanup()
    {
        // The view and controller take the stack by reference, so they go before the link is
        // closed.
        view.reset();
        controller.reset();
        delivered.reset();
        closeBoardLink(board, stack);
        TextLogger::getInstance()->close();
    }

    // First: the box opens once per process.
    void statusesBeforeAStartAskForAResetOnce()
    {
        ModalAnswerer user;
        // Status before any start: one box asks for an MCU reset, and both status panels are
        // disabled.
        deliver(htolStatusPayload(2, 5, {SocketCounts{0, 0, 0, 0, 3, 0}}));
        QVERIFY(user.waitForBoxes(1));
        QCOMPARE(user.texts(), QStringList("Tests already running. Reset the MCU."));
        QCOMPARE(user.boxes()[0].title, QString());
        QVERIFY(!view->findChild<MotherboardWidget*>()->isEnabled());
        QVERIFY(!view->findChild<GeneralStatusWidget*>()->isEnabled());
        deliver(htolStatusPayload(2, 5, {SocketCounts{0, 0, 0, 0, 3, 0}}));
        QTest::qWait(100);
        QCOMPARE(user.boxes().size(), 1);
        // Counted all the same.
        QCOMPARE(view->findChild<MotherboardWidget*>()->getMbStatus(2).scStatus[0].spi, qint64(6));
    }

    void startConditions()
    {
        // Until a log is open, Start is off and both disable boxes are unavailable. Then Start
        // needs both boxes checked, and closing the log takes it away.
        QVERIFY(!button("Start")->isEnabled());
        QVERIFY(!ups()->isEnabled() || !disableBoxOf(ups())->isEnabled());
        QVERIFY(!disableBoxOf(supply())->isEnabled());
        openLog();
        QVERIFY(disableBoxOf(ups())->isEnabled());
        QVERIFY(disableBoxOf(supply())->isEnabled());
        QVERIFY(!button("Start")->isEnabled());
        disableBoxOf(ups())->setChecked(true);
        QVERIFY(!button("Start")->isEnabled());
        disableBoxOf(supply())->setChecked(true);
        QVERIFY(button("Start")->isEnabled());
        disableBoxOf(ups())->setChecked(false);
        QVERIFY(!button("Start")->isEnabled());
        disableBoxOf(ups())->setChecked(true);
        // Closing the log takes the start away again.
        QTest::mouseClick(button("Close"), Qt::LeftButton);
        QVERIFY(!button("Start")->isEnabled());
    }

    void aRunLogsItsErrorsAndItsSummary()
    {
        openLog();
        leaveUpsAndSupplyOut();
        QVERIFY(board->clearFrames());
        StreamCapture output;
        startRun();
        // The start request's payload is 01.
        QCOMPARE(requestsOf(board->waitFrames(1), CMD_HTOL_START).value(0).payload, QByteArray::fromHex("01"));
        QVERIFY(output.stdOut().find("htol - desktopPath : " + qEnvironmentVariable("HOME").toStdString() + "/Desktop")
                != std::string::npos);

        // Zeros only: nothing logged, the no-error timer untouched.
        deliver(htolStatusPayload(4, 1));
        QVERIFY(!timer("noErrorTimer")->isActive());
        std::array<SocketCounts, 8> sockets{};
        sockets[3] = SocketCounts{0, 0, 0, 0, 1, 0};
        // Field order, as the summary shows: OVV, OVT, state, fifo, SPI, output. Socket 5 carries
        // OVV -1, OVT 2, state 3, fifo 4, SPI 5 and output 4000000000.
        sockets[5] = SocketCounts{-1, 2, 3, 4, 5, 4000000000u};
        deliver(htolStatusPayload(3, 10, sockets));
        QVERIFY(timer("noErrorTimer")->isActive());
        // Errors restart the no-error timer with about a full period.
        QVERIFY(timer("noErrorTimer")->remainingTime() > Htol::HtolView::noErrorPeriodMs - 60000);
        // Socket 5 of motherboard 7 is left out of the run.
        QTest::mouseClick(view->findChild<MotherboardWidget*>()->card(7, 5), Qt::LeftButton);
        deliver(htolStatusPayload(7, 1, sockets));
        // Waits for the redraw: the elapsed field has left zero and field 1 reads 7.
        QTRY_VERIFY(generalTexts().value(9) != "0:00:00,000");
        QTRY_COMPARE(generalTexts().value(1), QString("7"));
        // The redraw tints the cards: socket 3's one SPI error, socket 5's four billion outputs.
        const auto sheetOf = [this](int mb, int socket, const QString& text) {
            Motherboard* card = view->findChild<MotherboardWidget*>()->card(mb, socket);
            for (QLineEdit* field : card->findChildren<QLineEdit*>())
                if (field->text() == text)
                    return field->styleSheet();
            return QString("<no field reads %1>").arg(text);
        };
        // A small SPI count gets a pale tint, and 4000000000 outputs show as "4.0G" in full red.
        QTRY_COMPARE(sheetOf(3, 3, "1"), QString("background-color: rgb(255,225, 225);"));
        QCOMPARE(sheetOf(3, 5, "4.0G"), QString("background-color: rgb(255,0, 0);"));
        // The card left out of the run keeps the look it had: never tinted.
        QCOMPARE(sheetOf(7, 5, "0"), QString());
        // The other sockets of motherboard 7 are tinted white.
        QCOMPARE(sheetOf(7, 4, "0"), QString("background-color: rgb(255,255, 255);"));

        QTest::mouseClick(button("Stop"), Qt::LeftButton);
        // Stop sends the same command with payload 00 and halts both timers.
        QCOMPARE(requestsOf(board->waitFrames(2), CMD_HTOL_START).value(1).payload, QByteArray::fromHex("00"));
        QVERIFY(!timer("noErrorTimer")->isActive());
        QVERIFY(!timer("refreshTimer")->isActive());

        // Socket 5 counted on motherboard 3 only; its output value is wider than its column.
        const QStringList table3{"<time> - Event at <elapsed> : ERROR - Mb Id 3", headerLine,
                                 "    3      1      0      0      0      0      0      ",
                                 "    5      5      3      -1     2      40000000004      "};
        const QStringList table7{"<time> - Event at <elapsed> : ERROR - Mb Id 7", headerLine,
                                 "    3      1      0      0      0      0      0      "};
        const QStringList summary{
            QString(24, '=') + "Test Summary" + QString(24, '='),
            "Total time: <elapsed>",
            "Spi error : 7",
            "Output error : 4000000000",
            "IC_ERROR_OVV : -1",
            "IC_ERROR_OVT : 2",
            "State error : 3",
            "Fifo full : 4",
            "Total error : 4000000015",
            "Total cycles : 12",
            "",
        };
        // The two error tables appear before the summary and again before the "stopped" line.
        const QStringList expected = QStringList{"", "<time> : INFO - start"} + table3 + table7 + summary + table3
            + table7 + QStringList{"<time> : INFO - stopped after <elapsed>"};
        QCOMPARE(normalisedLog(log.path), expected);
    }

    void anHourWithoutErrorsIsLogged()
    {
        openLog();
        leaveUpsAndSupplyOut();
        startRun();
        deliver(htolStatusPayload(0, 1, {SocketCounts{1, 0, 0, 0, 0, 0}}));
        QTimer* noError = timer("noErrorTimer");
        QVERIFY(noError->isActive());
        // The hour passes.
        noError->start(1);
        QTRY_VERIFY(logFileText(log.path).contains("No error"));
        QVERIFY(noError->isActive());
        QVERIFY(noError->remainingTime() > Htol::HtolView::noErrorPeriodMs - 60000);
        QVERIFY(normalisedLog(log.path).contains(
            "<time> - Event at <elapsed> : INFO - Info, tests in progress.  No error detected in last 60 minutes"));
    }

    void resetValuesClearsAndResetMcuAsksForADisconnect()
    {
        openLog();
        leaveUpsAndSupplyOut();
        startRun();
        deliver(htolStatusPayload(1, 3, {SocketCounts{0, 0, 0, 0, 2, 0}}));
        QTest::mouseClick(button("Stop"), Qt::LeftButton);
        const int logSize = logFileText(log.path).size();
        // Reset Values clears the grid and the general fields without writing to the log.
        QTest::mouseClick(button("Reset Values"), Qt::LeftButton);
        QCOMPARE(view->findChild<MotherboardWidget*>()->getMbStatus(1).scStatus[0].spi, qint64(0));
        QCOMPARE(generalTexts().value(1), QString("0"));
        QCOMPARE(logFileText(log.path).size(), logSize);

        deliver(htolStatusPayload(1, 3, {SocketCounts{0, 0, 0, 0, 2, 0}}));
        QVERIFY(board->clearFrames());
        ModalAnswerer user;
        // Reset MCU sends one `CMD_HTOL_RESET`, shows the disconnect box and disables the whole
        // view. The general field stays 0, while the grid keeps the SPI 2 delivered after the
        // value reset.
        QTimer::singleShot(0, button("Reset MCU"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        QCOMPARE(user.texts(), QStringList("MCU resseted. Please hit the disconnect button."));
        QCOMPARE(requestsOf(board->waitFrames(1), CMD_HTOL_RESET).size(), 1);
        QVERIFY(!view->isEnabled());
        QCOMPARE(generalTexts().value(1), QString("0"));
        // The grid keeps its totals.
        QCOMPARE(view->findChild<MotherboardWidget*>()->getMbStatus(1).scStatus[0].spi, qint64(2));
    }

    // The event's id byte runs to 255; the grid has twelve rows.
    void statusesOfMotherboardsThatDoNotExistAreDroppedAndCounted()
    {
        openLog();
        leaveUpsAndSupplyOut();
        startRun();
        std::array<SocketCounts, 8> sockets;
        sockets.fill(SocketCounts{1, 1, 1, 1, 1, 1});
        // Ids 12 and 255 are both dropped and counted. The wait gives any redraw time, yet the
        // fields stay 0 and no error is logged.
        deliver(htolStatusPayload(12, 9, sockets));
        deliver(htolStatusPayload(255, 9, sockets));
        QCOMPARE(view->droppedStatusCount(), 2);
        QTest::qWait(250);
        QCOMPARE(generalTexts().value(0), QString("0"));
        QCOMPARE(generalTexts().value(8), QString("0"));
        QVERIFY(!logFileText(log.path).contains("ERROR"));
    }
};

HTOL_TEST_MAIN(TestHtolView)
#include "tst_htolview.moc"
