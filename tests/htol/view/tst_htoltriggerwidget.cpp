/*
 * Tests `HtolTriggerWidget` by finding its buttons by caption, with the Start caption becoming
 * Stop while a run is on. `ModalAnswerer` answers and records any message box, which shows whether
 * a question was asked. The TextLogger singleton is closed in cleanup because one test opens it,
 * and an open log makes Start ask whether to append.
 */
#include "HtolTestMain.h"
#include "ModalAnswerer.h"
#include "log/TextLogger.h"
#include "view/HtolTriggerWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestTriggerWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Returns null when no button carries the caption, e.g. "Stop" before a run.
    static QPushButton* button(HtolTriggerWidget& widget, const QString& text)
    {
        for (QPushButton* candidate : widget.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

private slots:
    void cleanup() { TextLogger::getInstance()->close(); }

    void startWithTheLogClosedAsksNothing()
    {
        HtolTriggerWidget widget;
        widget.enableSection(true);
        QSignalSpy startStop(&widget, &HtolTriggerWidget::startStopPressed);
        // A Yes answer is ready, but with the log closed no box appears.
        ModalAnswerer user(QMessageBox::Yes);
        QTest::mouseClick(button(widget, "Start"), Qt::LeftButton);
        QVERIFY(widget.isStarted());
        QVERIFY(user.boxes().isEmpty());
        QCOMPARE(startStop.size(), 1);
        QCOMPARE(startStop[0][0].toBool(), true);
        // Reset MCU is disabled while a run is on and enabled again after Stop.
        QVERIFY(!button(widget, "Reset MCU")->isEnabled());

        QTest::mouseClick(button(widget, "Stop"), Qt::LeftButton);
        QVERIFY(!widget.isStarted());
        QCOMPARE(startStop.size(), 2);
        QCOMPARE(startStop[1][0].toBool(), false);
        QVERIFY(button(widget, "Reset MCU")->isEnabled());
        QVERIFY(user.boxes().isEmpty());
    }

    void startWithTheLogOpenAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void startWithTheLogOpenAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, started);
        QVERIFY(TextLogger::getInstance()->open(folder.filePath("trigger.txt")));
        HtolTriggerWidget widget;
        widget.enableSection(true);
        QSignalSpy startStop(&widget, &HtolTriggerWidget::startStopPressed);
        ModalAnswerer user(static_cast<QMessageBox::StandardButton>(answer));
        // The append question is modal, so `released` is emitted from a queued timer and
        // `ModalAnswerer` answers the box while the test waits for it.
        QTimer::singleShot(0, button(widget, "Start"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        // QTRY because the run state changes only after the box closes.
        QTRY_COMPARE(widget.isStarted(), started);
        QCOMPARE(user.texts(), QStringList("File already opened. Do you want to append to it?"));
        QCOMPARE(user.boxes()[0].title, QString());
        QCOMPARE(user.boxes()[0].buttons, QList<QMessageBox::StandardButton>({QMessageBox::Yes, QMessageBox::No}));
        // "No" leaves the run unstarted and emits nothing.
        QCOMPARE(startStop.size(), started ? 1 : 0);
        QCOMPARE(button(widget, "Reset MCU")->isEnabled(), !started);
    }

    void forceStopStopsOnlyAStartedRun()
    {
        HtolTriggerWidget widget;
        widget.enableSection(true);
        QSignalSpy startStop(&widget, &HtolTriggerWidget::startStopPressed);
        // Before a start `forceStop` emits nothing. After the start the first call emits false and
        // the second nothing, so the total is two with the start's true.
        widget.forceStop();
        QCOMPARE(startStop.size(), 0);
        QTest::mouseClick(button(widget, "Start"), Qt::LeftButton);
        widget.forceStop();
        widget.forceStop();
        QCOMPARE(startStop.size(), 2);
        QCOMPARE(startStop[1][0].toBool(), false);
        // The caption is back to Start.
        QVERIFY(button(widget, "Start"));
    }

    void aStartedRunCanAlwaysBeStopped()
    {
        HtolTriggerWidget widget;
        widget.enableSection(false);
        QVERIFY(!button(widget, "Start")->isEnabled());
        widget.enableSection(true);
        QTest::mouseClick(button(widget, "Start"), Qt::LeftButton);
        // Disabling the section during a run keeps Stop enabled but disables both resets. Enabling
        // it again brings Reset MCU back, and the run continues.
        widget.enableSection(false);
        QVERIFY(button(widget, "Stop")->isEnabled());
        QVERIFY(!button(widget, "Reset MCU")->isEnabled());
        QVERIFY(!button(widget, "Reset Values")->isEnabled());
        widget.enableSection(true);
        QVERIFY(button(widget, "Reset MCU")->isEnabled());
        QVERIFY(widget.isStarted());
    }

    void resetButtonsOnlySignal()
    {
        HtolTriggerWidget widget;
        widget.enableSection(true);
        QSignalSpy resetMcu(&widget, &HtolTriggerWidget::resetMcuPressed);
        QSignalSpy resetValues(&widget, &HtolTriggerWidget::resetValuesPressed);
        QTest::mouseClick(button(widget, "Reset MCU"), Qt::LeftButton);
        QTest::mouseClick(button(widget, "Reset Values"), Qt::LeftButton);
        QTest::mouseClick(button(widget, "Reset Values"), Qt::LeftButton);
        // Each click emits once, and neither reset starts a run.
        QCOMPARE(resetMcu.size(), 1);
        QCOMPARE(resetValues.size(), 2);
        QVERIFY(!widget.isStarted());
    }
};

HTOL_TEST_MAIN(TestTriggerWidget)
#include "tst_htoltriggerwidget.moc"
