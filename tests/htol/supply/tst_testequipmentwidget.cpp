/*
 * Exercises TestEquipmentWidget against one simulated Agilent supply: choosing a resource, sending
 * single commands, and setting up and shutting down. The Panel helper finds buttons by their
 * current text, so the Setup button shows up as "Shutdown" after set-up. select answers the modal
 * resource dialog from a zero-delay timer, because the click does not return while that dialog is
 * open. Each test reads back what the instrument received, with receive times, and the text log,
 * and counts the validatePreConditions and outputSwitchedOff signals.
 */
#include "HtolTestMain.h"
#include "LogFile.h"
#include "TestLog.h"
#include "ModalAnswerer.h"
#include "ScpiInstrument.h"
#include "log/TextLogger.h"
#include "supply/TestEquipmentWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Panel {
    TestEquipmentWidget widget;
    QPushButton* button(const QString& text)
    {
        for (QPushButton* candidate : widget.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        // nullptr when no button has that text, e.g. "Shutdown" before set-up; the tests use this
        // to see which state the toggle is in.
        return nullptr;
    }
    QCheckBox* disableBox() { return widget.findChild<QCheckBox*>(); }
    QComboBox* commands() { return widget.findChild<QComboBox*>("MenuComboBox"); }
    // The identification label, then the answer label.
    QList<QLabel*> labels() { return widget.findChildren<QLabel*>(); }

    // Select, answering the instrument question with `resource`; the resources offered.
    QStringList select(const QString& resource)
    {
        QStringList offered;
        // The queued answer runs inside the dialog's own event loop, and QTRY_VERIFY waits until
        // the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // The items are read before accepting, so the caller can check which resources the
            // dialog offered.
            offered = dialog->comboBoxItems();
            dialog->setTextValue(resource);
            dialog->accept();
        });
        QTest::mouseClick(button("Select"), Qt::LeftButton);
        return offered;
    }
};


} // namespace

class TestTestEquipmentWidget : public QObject
{
    Q_OBJECT

    TestLog log;
    std::unique_ptr<ScpiInstrument> agilent;

private slots:
    void initTestCase()
    {
        agilent = std::make_unique<ScpiInstrument>("agilent");
        QVERIFY(agilent->isReady());
        // Only this instrument is configured, so the dialog offers it first.
        QVERIFY(ScpiInstrument::configure({agilent->resource()}));
    }

    void init()
    {
        QVERIFY(log.open());
        QVERIFY(agilent->clear());
    }
    void cleanup() { log.close(); }

    void disabledSectionIsReadyWithoutInstrument()
    {
        Panel panel;
        QVERIFY(!panel.widget.isTestEquipmentReady());
        QSignalSpy conditions(&panel.widget, &TestEquipmentWidget::validatePreConditions);
        // Disabling the section makes the panel ready without an instrument, greys out Select and
        // Setup, and emits validatePreConditions once.
        panel.disableBox()->setChecked(true);
        QVERIFY(panel.widget.isTestEquipmentReady());
        QVERIFY(!panel.button("Select")->isEnabled());
        QVERIFY(!panel.button("Setup")->isEnabled());
        QCOMPARE(conditions.size(), 1);
        // With no instrument opened, shutdownPowerSupply fails.
        QVERIFY(!panel.widget.shutdownPowerSupply());
    }

    void setUpThenShutDownSwitchesTheOutputOffFiveSecondsLater()
    {
        Panel panel;
        ModalAnswerer user;
        QCOMPARE(panel.select(agilent->resource()).first(), agilent->resource());
        QCOMPARE(panel.labels().value(0)->text(), QString("Agilent Technologies,E3646A,0,1.7-5.0-1.0"));
        QVERIFY(panel.commands()->isEditable());
        QStringList items;
        for (int i = 0; i < panel.commands()->count(); ++i)
            items << panel.commands()->itemText(i);
        QStringList sorted = items;
        sorted.sort();
        // The command list is sorted and holds ten entries, the eight common commands plus the
        // Agilent's two.
        QCOMPARE(items, sorted);
        QCOMPARE(items.size(), 10);

        QSignalSpy conditions(&panel.widget, &TestEquipmentWidget::validatePreConditions);
        QTest::mouseClick(panel.button("Setup"), Qt::LeftButton);
        // After set-up the same button reads Shutdown.
        QVERIFY(panel.button("Shutdown"));
        QVERIFY(panel.widget.isTestEquipmentReady());
        QVERIFY(!panel.disableBox()->isEnabled());
        QCOMPARE(conditions.size(), 1);

        QSignalSpy switchedOff(&panel.widget, &TestEquipmentWidget::outputSwitchedOff);
        QTest::mouseClick(panel.button("Shutdown"), Qt::LeftButton);
        QVERIFY(panel.button("Setup"));
        QVERIFY(!panel.widget.isTestEquipmentReady());
        // Shut-down writes the 0 V string at once, making three texts: identification, set-up and
        // 0 V. OUTPut off follows after the 5000 ms sleep, hence the 8 s wait for the signal.
        QTRY_COMPARE(agilent->texts().size(), 3);
        QVERIFY(switchedOff.wait(8000));
        QTRY_COMPARE(agilent->lines().size(), 4);
        const QList<ScpiInstrument::Line> lines = agilent->lines();
        QCOMPARE(lines[3].text, QString("OUTPut off"));
        // With a 5000 ms sleep, the gap between the third and fourth received lines exceeds 4.5 s,
        // leaving a margin for timer delay.
        QVERIFY2(lines[3].time - lines[2].time > 4.5, qPrintable(QString::number(lines[3].time - lines[2].time)));

        const QStringList entries = logEntries(log.path);
        const int setup = entries.indexOf(
            QRegularExpression("INFO - Equipment Instruction\\(s\\) - Write: INSTrument:SELect OUTPut1;VOLTage 4.*"));
        QVERIFY(setup >= 0);
        // After the set-up write the log holds, in order: the shutdown entry, the 0 V write, the
        // sleep warning and the output-off write.
        QCOMPARE(entries.mid(setup + 1),
                 QStringList({"INFO - Shutdown equipment",
                              "INFO - Equipment Instruction(s) - Write: INSTrument:SELect OUTPut1;VOLTage 0;INSTrument:SELect "
                              "OUTPut2;VOLTage 0",
                              "WARN - Sleep 5000 ms before shutting down equipment output(s)",
                              "INFO - Equipment Instruction(s) - Write: OUTPut off"}));
        QCOMPARE(user.texts(), QStringList());
    }

    // Deleting the panel within the 5 s used to leave the supply on at 0 V for good.
    void deletingThePanelSendsAPendingOutputOffAtOnce()
    {
        {
            Panel panel;
            panel.select(agilent->resource());
            QTest::mouseClick(panel.button("Setup"), Qt::LeftButton);
            QTest::mouseClick(panel.button("Shutdown"), Qt::LeftButton);
            QTRY_COMPARE(agilent->texts().size(), 3);
        }
        // Destroying the panel during the 5 s sends the pending OUTPut off at once, as the fourth
        // and last text.
        QTRY_COMPARE(agilent->texts().value(3), QString("OUTPut off"));
        QCOMPARE(agilent->texts().size(), 4);
    }

    void singleCommands()
    {
        Panel panel;
        panel.select(agilent->resource());
        panel.commands()->setEditText("VOLTage 2.5");
        QTest::mouseClick(panel.button("Send"), Qt::LeftButton);
        // A write gets no answer, so the answer label stays empty; the query that follows shows
        // "2.5".
        QCOMPARE(panel.labels().value(1)->text(), QString());
        panel.commands()->setEditText("VOLTage?");
        QTest::mouseClick(panel.button("Send"), Qt::LeftButton);
        QCOMPARE(panel.labels().value(1)->text(), QString("2.5"));
        QTRY_COMPARE(agilent->texts().mid(1), QStringList({"VOLTage 2.5", "VOLTage?"}));
    }

    void aSetUpTheSupplyDidNotTakeLeavesThePanelNotReady()
    {
        ScpiInstrument doomed("agilent");
        QVERIFY(doomed.isReady());
        QVERIFY(ScpiInstrument::configure({doomed.resource()}));
        Panel panel;
        panel.select(doomed.resource());
        doomed.stop();
        panel.commands()->setEditText("VOLTage?");
        QTest::mouseClick(panel.button("Send"), Qt::LeftButton);
        ModalAnswerer user;
        QSignalSpy conditions(&panel.widget, &TestEquipmentWidget::validatePreConditions);
        // Setup is pressed through a queued released signal, so the modal box it raises cannot
        // block the test body; waitForBoxes then collects the box.
        QTimer::singleShot(0, panel.button("Setup"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        QTRY_COMPARE(conditions.size(), 1);
        QCOMPARE(user.texts(), QStringList("The power supply did not take the set-up commands."));
        QVERIFY(panel.button("Setup"));
        // A set-up the supply did not take leaves the button on Setup, the panel not ready and the
        // disable box usable.
        QVERIFY(!panel.widget.isTestEquipmentReady());
        QVERIFY(panel.disableBox()->isEnabled());
        // Restores the configuration of the shared instrument for the tests that follow.
        QVERIFY(ScpiInstrument::configure({agilent->resource()}));
    }
};

HTOL_TEST_MAIN(TestTestEquipmentWidget)
#include "tst_testequipmentwidget.moc"
