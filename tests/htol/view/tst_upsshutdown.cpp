/*
 * Drives a whole HTOL view through a UPS low-battery event and checks the shutdown that follows.
 * The run stops, the supply's outputs are set to 0 V, they are switched off about five seconds
 * later, and only then does the log close. initTestCase starts the UPS server, with one UPS named
 * rack, and the SCPI instrument once for all tests. init and cleanup build and tear down the board
 * link, controller and view around each test. The helpers open a log, select the supply, start a
 * run and feed status frames. Each test changes the UPS variables on the server and then makes the
 * UPS library read them.
 */
#include "BoardLink.h"
#include "CmdNames.h"
#include "HtolStatusPayload.h"
#include "HtolTestMain.h"
#include "LogFile.h"
#include "ModalAnswerer.h"
#include "NutServer.h"
#include "ScpiInstrument.h"
#include "TestLog.h"
#include "log/LoggerWidget.h"
#include "supply/TestEquipmentWidget.h"
#include "ups/UpsLibrary.h"
#include "ups/UpsWidget.h"
#include "view/HtolView.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// The whole low-battery road on real parts: NUT's upsd with a simulated UPS, the supply through
// embedded Python and pyvisa-py to our SCPI instrument, the rack's board simulated on a pty.
class TestUpsShutdown : public QObject
{
    Q_OBJECT

    std::unique_ptr<NutServer> nut;
    // Records each text written to it, with the time of the write, so the test can check both the
    // order of the commands and the spacing between them.
    std::unique_ptr<ScpiInstrument> instrument;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    // The view is built over both the stack and the controller, so cleanup resets them in the
    // reverse of the order init creates them.
    std::unique_ptr<HtolController> controller;
    std::unique_ptr<Htol::HtolView> view;
    TestLog log;

    QPushButton* button(QWidget* panel, const QString& text) const
    {
        for (QPushButton* candidate : panel->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    // Each helper returns the first child of its type in the current view, so they are valid only
    // between init and cleanup.
    UpsWidget* ups() const { return view->findChild<UpsWidget*>(); }
    TestEquipmentWidget* supply() const { return view->findChild<TestEquipmentWidget*>(); }
    LoggerWidget* logPanel() const { return view->findChild<LoggerWidget*>(); }

    // TestLog gives a fresh path on each call, so no two tests write the same log file.
    void openLog()
    {
        logPanel()->findChild<QLineEdit*>("MbLineEdit")->setText(log.nextPath());
        QTest::mouseClick(button(logPanel(), "Open"), Qt::LeftButton);
        QVERIFY(TextLogger::getInstance()->isOpen());
    }

    // Select raises a QInputDialog that blocks inside mouseClick. The zero timer queued before the
    // click runs inside that dialog's event loop, waits for the dialog to become the active modal
    // widget and accepts it with its default choice. Setup then configures the chosen instrument,
    // after which the supply must report ready.
    void selectAndSetUpTheSupply()
    {
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
        });
        QTest::mouseClick(button(supply(), "Select"), Qt::LeftButton);
        QTest::mouseClick(button(supply(), "Setup"), Qt::LeftButton);
        QVERIFY(supply()->isTestEquipmentReady());
    }

    // Start's released signal is queued for the same reason as Select's click: its confirmation
    // box opens under ModalAnswerer, which answers Yes. The button reads Stop once the run has
    // started.
    void startRun()
    {
        ModalAnswerer user(QMessageBox::Yes);
        QVERIFY(button(view.get(), "Start")->isEnabled());
        QTimer::singleShot(0, button(view.get(), "Start"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        QTRY_VERIFY(button(view.get(), "Stop"));
    }

    // Sends one status event from the board and waits up to three seconds for the stack to emit
    // applicationFrameQuery once, so the frame has passed through the stack before the test goes
    // on.
    void deliver(const QByteArray& payload)
    {
        QSignalSpy delivered(stack.get(), &Communication::Stack::applicationFrameQuery);
        QVERIFY(board->sendEvent(CMD_HTOL_STATUS, payload));
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 1, 3000);
    }

    // Keeps the CMD_HTOL_START frames the board received whose flag bit 0 is clear, in the order
    // they arrived.
    QList<SimulatedFrame> startStopCommands()
    {
        QList<SimulatedFrame> commands;
        for (const SimulatedFrame& frame : board->frames())
            if ((frame.flags & 1) == 0 && frame.command == CMD_HTOL_START)
                commands << frame;
        return commands;
    }

private slots:
    // The server and the instrument live for the whole test case. The server's address is stored
    // under Ups/server, and the instrument's resource is passed to ScpiInstrument::configure,
    // before any view is built.
    void initTestCase()
    {
        nut = std::make_unique<NutServer>(QList<NutServer::Ups>{
            {"rack", {"ups.status: OL", "battery.runtime: 1800", "ups.mfr: Eaton", "ups.model: 9SX"}}});
        QVERIFY(nut->isReady());
        QSettings().setValue("Ups/server", nut->address());
        instrument = std::make_unique<ScpiInstrument>("agilent");
        QVERIFY(instrument->isReady());
        QVERIFY(ScpiInstrument::configure({instrument->resource()}));
    }

    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        controller = std::make_unique<HtolController>(*stack);
        view = std::make_unique<Htol::HtolView>(*stack, *controller);
    }

    void cleanup()
    {
        view.reset();
        controller.reset();
        closeBoardLink(board, stack);
        TextLogger::getInstance()->close();
    }

    void lowBatteryDuringARunShutsEverythingDownInOrder()
    {
        openLog();
        QTest::mouseClick(button(ups(), "Select"), Qt::LeftButton);
        QVERIFY(ups()->isUpsReady());
        selectAndSetUpTheSupply();
        startRun();
        // One status frame arrives during the run. Then the instrument's record and the board's
        // frames are cleared, so only shutdown traffic is checked.
        deliver(htolStatusPayload(6, 2, {SocketCounts{0, 0, 1, 0, 0, 0}}));
        QVERIFY(instrument->clear());
        QVERIFY(board->clearFrames());

        // The server now reports on battery with low battery and 90 s of runtime; update() makes
        // the UPS library read the new state at once.
        QVERIFY(nut->setVariables("rack", {"ups.status: OB LB", "battery.runtime: 90"}));
        ups()->findChild<upsLibrary*>()->update();

        // The run stops at once, the supply goes to 0 V on the next pass of the event loop.
        QVERIFY(button(view.get(), "Start"));
        QTRY_COMPARE(startStopCommands().size(), 1);
        // Exactly one start/stop command reaches the board, and its payload is a single zero byte.
        QCOMPARE(startStopCommands()[0].payload, QByteArray::fromHex("00"));
        QTRY_COMPARE(instrument->texts(),
                     QStringList("INSTrument:SELect OUTPut1;VOLTage 0;INSTrument:SELect OUTPut2;VOLTage 0"));
        // The log stays open while the supply is still being shut down.
        QVERIFY(TextLogger::getInstance()->isOpen());

        // Five seconds later the outputs go off, and only then does the log close.
        QTRY_COMPARE_WITH_TIMEOUT(instrument->texts().size(), 2, 10000);
        const QList<ScpiInstrument::Line> lines = instrument->lines();
        QCOMPARE(lines[1].text, QString("OUTPut off"));
        QVERIFY2(lines[1].time - lines[0].time > 4.5, qPrintable(QString::number(lines[1].time - lines[0].time)));
        QTRY_VERIFY(!TextLogger::getInstance()->isOpen());
        // After the shutdown the log panel offers Open again, and the UPS Select button is
        // disabled.
        QVERIFY(button(logPanel(), "Open"));
        QVERIFY(!button(ups(), "Select")->isEnabled());

        // The low-battery line must be followed directly by the shutdown banner and the stop line.
        // After the "stopped after" line, the entries must end with exactly the four equipment
        // lines. The file still gets its summary and its end-of-file line.
        const QStringList entries = logEntries(log.path);
        const int lowBattery = entries.indexOf("INFO - UPS LOW BATTERY detected!");
        QVERIFY(lowBattery > 0);
        QCOMPARE(entries.mid(lowBattery, 3),
                 QStringList({"INFO - UPS LOW BATTERY detected!", "CRITICAL - *** SHUTDOWN PROCEDURE ***",
                              "INFO - Stop tests"}));
        const int stopped = entries.indexOf(QRegularExpression("INFO - stopped after .*"));
        QVERIFY(stopped > lowBattery);
        QCOMPARE(entries.mid(stopped + 1),
                 QStringList({"INFO - Shutdown equipment",
                              "INFO - Equipment Instruction(s) - Write: INSTrument:SELect OUTPut1;VOLTage 0;"
                              "INSTrument:SELect OUTPut2;VOLTage 0",
                              "WARN - Sleep 5000 ms before shutting down equipment output(s)",
                              "INFO - Equipment Instruction(s) - Write: OUTPut off"}));
        const QStringList logLines = logFileLines(log.path);
        QVERIFY(logLines.contains(QString(24, '=') + "Test Summary" + QString(24, '=')));
        QCOMPARE(logLines.last(), "End of file" + QString(48, '='));
    }

    // No supply is selected or set up; only its check box is ticked. Even so, the stop must still
    // close the log.
    void withoutASupplyTheLogClosesAtOnce()
    {
        // Restores the on-line state, because the server outlives each test and the previous test
        // left it at low battery.
        QVERIFY(nut->setVariables("rack", {"ups.status: OL", "battery.runtime: 1800", "ups.mfr: Eaton",
                                           "ups.model: 9SX"}));
        openLog();
        QTest::mouseClick(button(ups(), "Select"), Qt::LeftButton);
        supply()->findChild<QCheckBox*>()->setChecked(true);
        startRun();
        // Low battery while on line and charging is enough to stop the run.
        QVERIFY(nut->setVariables("rack", {"ups.status: OL CHRG LB"}));
        ups()->findChild<upsLibrary*>()->update();
        QTRY_VERIFY(!TextLogger::getInstance()->isOpen());
        // The last start/stop command carries the single zero byte.
        QCOMPARE(startStopCommands().last().payload, QByteArray::fromHex("00"));
        QCOMPARE(logFileLines(log.path).last(), "End of file" + QString(48, '='));
        QVERIFY(logEntries(log.path).contains("INFO - Stop tests"));
    }
};

HTOL_TEST_MAIN(TestUpsShutdown)
#include "tst_upsshutdown.moc"
