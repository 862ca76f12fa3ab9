/*
 * Tests Htol::Monitor, the right-hand panel, against a simulated board reached through a
 * communication stack that init opens and cleanup closes for every test. Each test builds a
 * monitor outside the main window and inspects it through its child widgets, found by type or by
 * button text. The tests check three things: the initial layout and disabled controls of a new
 * panel; that adjustSize pins the view's height whether called directly or through
 * AbstractRightMenu; and that destroying a running monitor closes the text log without sending a
 * CMD_HTOL_START frame or writing a summary.
 */
#include "BoardLink.h"
#include "CmdNames.h"
#include "HtolTestMain.h"
#include "ModalAnswerer.h"
#include "LogFile.h"
#include "TestLog.h"
#include "log/LoggerWidget.h"
#include "status/Motherboard.h"
#include "supply/TestEquipmentWidget.h"
#include "ups/UpsWidget.h"
#include "view/HtolView.h"
#include "view/Monitor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Nothing in the main window shows the monitor: the test hosts it on a stack of its own.
class TestMonitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    // Opened over board by openBoardLink in init and closed with it in cleanup; every monitor
    // under test is built on it.
    std::unique_ptr<Communication::Stack> stack;
    TestLog log;

    // Searches all descendants for a button by its visible text, so a test can tell Start from
    // Stop. Returns the first match in findChildren order, or nullptr; this is why the tests check
    // for non-null when they expect a button's text to have changed.
    static QPushButton* button(QWidget* panel, const QString& text)
    {
        for (QPushButton* candidate : panel->findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

private slots:
    void init() { QVERIFY(openBoardLink(board, stack)); }
    // The logger is a singleton, so it is closed here to keep a log opened by one test from
    // staying open into the next.
    void cleanup()
    {
        closeBoardLink(board, stack);
        TextLogger::getInstance()->close();
    }

    void aNewPanelShowsTheWholeMonitorWaitingForALog()
    {
        // The monitor is parented to host, so it is destroyed with host when the function returns.
        QWidget host;
        auto* monitor = new Htol::Monitor(*stack, &host);
        QCOMPARE(monitor->objectName(), QString("RightMenu"));
        QCOMPARE(monitor->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QVERIFY(monitor->view());
        QCOMPARE(monitor->view()->parent(), monitor);
        QCOMPARE(monitor->findChildren<Motherboard*>().size(), 96);
        // No log is open yet, so Start, both check boxes and the UPS Select button must all be
        // disabled.
        QVERIFY(!button(monitor, "Start")->isEnabled());
        QVERIFY(!monitor->findChild<UpsWidget*>()->findChild<QCheckBox*>()->isEnabled());
        QVERIFY(!monitor->findChild<TestEquipmentWidget*>()->findChild<QCheckBox*>()->isEnabled());
        QVERIFY(!button(monitor->findChild<UpsWidget*>(), "Select")->isEnabled());
    }

    void adjustSizeFixesTheViewsHeight()
    {
        // Built without a parent, so no host layout can change its size.
        Htol::Monitor monitor(*stack);
        // Sets both the minimum and the maximum height of the view: 600 gives a view exactly 600
        // high.
        monitor.adjustSize(600);
        QCOMPARE(monitor.view()->minimumHeight(), 600);
        QCOMPARE(monitor.view()->maximumHeight(), 600);
        QCOMPARE(monitor.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        // Through the base, as a host holding any right panel calls it.
        AbstractRightMenu& panel = monitor;
        panel.adjustSize(400);
        QCOMPARE(monitor.view()->maximumHeight(), 400);
    }

    void deletingAStartedMonitorLeavesTheRunAndClosesTheLog()
    {
        auto monitor = std::make_unique<Htol::Monitor>(*stack);
        auto* logPanel = monitor->findChild<LoggerWidget*>();
        logPanel->findChild<QLineEdit*>("MbLineEdit")->setText(log.nextPath());
        // A log is opened and both check boxes are ticked before Start; the first test shows these
        // controls disabled on a new panel.
        QTest::mouseClick(button(logPanel, "Open"), Qt::LeftButton);
        monitor->findChild<UpsWidget*>()->findChild<QCheckBox*>()->setChecked(true);
        monitor->findChild<TestEquipmentWidget*>()->findChild<QCheckBox*>()->setChecked(true);
        {
            // ModalAnswerer answers the confirmation with Yes. Start's released signal is emitted
            // from a zero timer, so the modal box it raises opens inside waitForBoxes's event loop
            // rather than blocking this function.
            ModalAnswerer user(QMessageBox::Yes);
            QTimer::singleShot(0, button(monitor.get(), "Start"), &QPushButton::released);
            QVERIFY(user.waitForBoxes(1));
            // Once the run is under way the button reads Stop; QTRY_VERIFY polls until such a
            // button exists.
            QTRY_VERIFY(button(monitor.get(), "Stop"));
        }
        // Frames sent while starting are dropped, so only frames sent from here on are checked.
        QVERIFY(board->clearFrames());
        monitor.reset();
        QVERIFY(!TextLogger::getInstance()->isOpen());
        // Gives any frame sent late by the destroyed monitor 300 ms to reach the board before the
        // frames are checked.
        QTest::qWait(300);
        for (const SimulatedFrame& frame : board->frames())
            QVERIFY(frame.command != CMD_HTOL_START);
        // The log ends with its end-of-file line but has no summary section.
        QVERIFY(!logFileText(log.path).contains("Test Summary"));
        QVERIFY(logFileText(log.path).endsWith("End of file" + QString(48, '=')));
    }
};

HTOL_TEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
