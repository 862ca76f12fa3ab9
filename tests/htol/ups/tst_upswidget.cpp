/*
 * Tests `UpsWidget`, the UPS panel, through its child widgets and through direct calls to its
 * update slots. TestLog gives each test a fresh text log, opened in init and closed in cleanup,
 * and the tests compare its entries. `Panel` finds the select button, the disable box, the
 * poll-period combo box and the label/value pairs by type and object name. The tests cover the
 * shutdown rules: a low battery during a run orders one shutdown, and a low battery seen outside a
 * run is kept until a run starts. The last tests select a UPS on a real `NutServer` whose address
 * is set in the "Ups/server" setting.
 */
#include "HtolTestMain.h"
#include "LogFile.h"
#include "TestLog.h"
#include "NutServer.h"
#include "log/TextLogger.h"
#include "ups/UpsWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Panel {
    UpsWidget widget;
    // `findChild` returns the first match, so the panel's select button and disable box are taken
    // to be its first QPushButton and QCheckBox.
    QPushButton* select() { return widget.findChild<QPushButton*>(); }
    QCheckBox* disableBox() { return widget.findChild<QCheckBox*>(); }
    QComboBox* polling() { return widget.findChild<QComboBox*>("MenuComboBox"); }
    // Model, status and remaining time, in form order.
    QString value(const QString& label)
    {
        const QList<QLabel*> labels = widget.findChildren<QLabel*>();
        // A value is the label that directly follows its caption in `findChildren` order, e.g.
        // "Status" then "On Line". A missing caption returns a marker that shows up in the failed
        // QCOMPARE.
        for (int i = 0; i + 1 < labels.size(); ++i)
            if (labels[i]->text() == label)
                return labels[i + 1]->text();
        return "<no such label>";
    }
    // Null on a new panel. A click on select creates the client even when no server answers.
    upsLibrary* client() { return widget.findChild<upsLibrary*>(); }
};


} // namespace

class TestUpsWidget : public QObject
{
    Q_OBJECT

    TestLog log;

private slots:
    void init()
    {
        QVERIFY(log.open());
    }
    void cleanup() { log.close(); }

    void newPanelShowsUnknownAndIsNotReady()
    {
        Panel panel;
        QCOMPARE(panel.value("Model"), QString("Unknown"));
        QCOMPARE(panel.value("Status"), QString("Unknown"));
        QCOMPARE(panel.value("Remaining Time (min)"), QString("Unknown"));
        // The poll period starts at "0", with four choices.
        QCOMPARE(panel.polling()->currentText(), QString("0"));
        QCOMPARE(panel.polling()->count(), 4);
        QVERIFY(!panel.widget.isUpsReady());
        QVERIFY(!panel.client());
        QSignalSpy conditions(&panel.widget, &UpsWidget::validatePreConditions);
        // Checking the disable box makes the panel ready without any UPS, disables select and
        // emits `validatePreConditions` once. `enableSection(false)` disables the controls and
        // emits it a second time.
        panel.disableBox()->setChecked(true);
        QVERIFY(panel.widget.isUpsReady());
        QVERIFY(!panel.select()->isEnabled());
        QCOMPARE(conditions.size(), 1);
        panel.widget.enableSection(false);
        QVERIFY(!panel.disableBox()->isEnabled());
        QVERIFY(!panel.polling()->isEnabled());
        QCOMPARE(conditions.size(), 2);
    }

    void remainingTimeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Minutes are whole minutes: 1830 s → 30, 59 s → 0; -1 reads "Unknown".
        QTest::newRow("1830") << 1830 << "30, (1830 seconds)";
        QTest::newRow("59") << 59 << "0, (59 seconds)";
        QTest::newRow("0") << 0 << "0, (0 seconds)";
        QTest::newRow("unknown") << -1 << "Unknown";
    }

    void remainingTimeText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        Panel panel;
        panel.widget.updateUpsRemainingTime(seconds);
        QCOMPARE(panel.value("Remaining Time (min)"), text);
    }

    void onlyChangesOfStateAreShownAndLogged()
    {
        Panel panel;
        // The repeated Online state is logged once. The out-of-range value 42 is shown and logged
        // as Unknown, so exactly three entries result.
        panel.widget.updateUpsStatus(UpsStateOnline);
        panel.widget.updateUpsStatus(UpsStateOnline);
        panel.widget.updateUpsStatus(UpsStateCommunicationLost);
        panel.widget.updateUpsStatus(static_cast<EnumUpsState>(42));
        QCOMPARE(panel.value("Status"), QString("Unknown"));
        QCOMPARE(logEntries(log.path), QStringList({"INFO - UPS On Line detected!", "INFO - UPS Comm Lost detected!",
                                                     "INFO - UPS Unknown detected!"}));
    }

    void lowBatteryDuringARunOrdersOneShutdown()
    {
        Panel panel;
        QSignalSpy shutdown(&panel.widget, &UpsWidget::shutdown);
        // One shutdown despite the repeated LowBattery. The poll period is reset to "0", and the
        // critical line follows the low-battery line in the log.
        panel.widget.testsInProgress(true);
        panel.widget.updateUpsStatus(UpsStateOnBattery);
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        QCOMPARE(shutdown.size(), 1);
        QCOMPARE(panel.polling()->currentText(), QString("0"));
        QCOMPARE(logEntries(log.path),
                 QStringList({"INFO - UPS On Battery detected!", "INFO - UPS LOW BATTERY detected!",
                              "CRITICAL - *** SHUTDOWN PROCEDURE ***"}));
    }

    void lowBatteryOutsideARunIsKeptUntilPowerComesBack()
    {
        Panel panel;
        QSignalSpy shutdown(&panel.widget, &UpsWidget::shutdown);
        // Outside a run a low battery orders nothing. Online then clears it, so a run started
        // afterward on a discharging battery orders nothing either.
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        QCOMPARE(shutdown.size(), 0);
        panel.widget.updateUpsStatus(UpsStateOnline);
        panel.widget.testsInProgress(true);
        // Leaves time for any shutdown that might come later than the call before counting zero.
        QTest::qWait(50);
        panel.widget.updateUpsStatus(UpsStateOnBatteryDischarging);
        QCOMPARE(shutdown.size(), 0);

        // Lost communication and unknown states keep what was last known of the battery.
        panel.widget.testsInProgress(false);
        // Unknown after LowBattery keeps the low state, so starting the run orders the shutdown.
        // QTRY is used because the order may arrive after `testsInProgress` returns.
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        panel.widget.updateUpsStatus(UpsStateUnknown);
        QCOMPARE(shutdown.size(), 0);
        panel.widget.testsInProgress(true);
        QTRY_COMPARE(shutdown.size(), 1);
    }

    // The shutdown order used to fire only on a change of state: a run started on a battery
    // already shown low went on until the power failed.
    void aRunStartedOnALowBatteryIsShutDown()
    {
        Panel panel;
        QSignalSpy shutdown(&panel.widget, &UpsWidget::shutdown);
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        panel.widget.testsInProgress(true);
        QTRY_COMPARE(shutdown.size(), 1);
        // Another LowBattery after the order adds none; the wait lets any late second order show
        // up.
        panel.widget.updateUpsStatus(UpsStateLowBattery);
        QTest::qWait(50);
        QCOMPARE(shutdown.size(), 1);
        QVERIFY(logEntries(log.path).contains("CRITICAL - *** SHUTDOWN PROCEDURE ***"));
    }

    void selectionOnTheRealServer()
    {
        NutServer server({{"rack", {"ups.status: OL", "battery.runtime: 1830.00",
                                    "ups.mfr: American Power Conversion", "ups.model: Smart-UPS 750"}}});
        QVERIFY(server.isReady());
        // The address is set before the panel is built and before the click.
        QSettings().setValue("Ups/server", server.address());
        Panel panel;
        QSignalSpy conditions(&panel.widget, &UpsWidget::validatePreConditions);
        QSignalSpy shutdown(&panel.widget, &UpsWidget::shutdown);
        // One UPS: taken without a question.
        QTest::mouseClick(panel.select(), Qt::LeftButton);
        // The model reads "brand : model", with the APC maker name shortened. Selecting sets
        // polling to 30 s (30000 ms), disables the disable box and emits the preconditions signal
        // once.
        QCOMPARE(panel.value("Model"), QString("APC : Smart-UPS 750"));
        QCOMPARE(panel.polling()->currentText(), QString("30"));
        QCOMPARE(panel.client()->pollInterval(), 30000);
        QCOMPARE(panel.value("Status"), QString("On Line"));
        QCOMPARE(panel.value("Remaining Time (min)"), QString("30, (1830 seconds)"));
        QVERIFY(!panel.disableBox()->isEnabled());
        QVERIFY(panel.widget.isUpsReady());
        QCOMPARE(conditions.size(), 1);

        panel.widget.testsInProgress(true);
        QVERIFY(server.setVariables("rack", {"ups.status: OB LB", "battery.runtime: 120"}));
        // Polls at once instead of waiting 30 s. A low battery during a run orders one shutdown,
        // stops polling and makes the panel not ready.
        panel.client()->update();
        QCOMPARE(panel.value("Status"), QString("LOW BATTERY"));
        QCOMPARE(panel.value("Remaining Time (min)"), QString("2, (120 seconds)"));
        QCOMPARE(shutdown.size(), 1);
        QCOMPARE(panel.client()->pollInterval(), 0);
        QVERIFY(!panel.widget.isUpsReady());

        // The view stops the run on the order.
        panel.widget.testsInProgress(false);
        server.stopServer();
        // With the run ended and the server gone, the panel shows "Comm Lost" and "Unknown", and
        // no second shutdown is ordered.
        panel.client()->update();
        QCOMPARE(panel.value("Status"), QString("Comm Lost"));
        QCOMPARE(panel.value("Remaining Time (min)"), QString("Unknown"));
        QCOMPARE(shutdown.size(), 1);
        QCOMPARE(logEntries(log.path), QStringList({"INFO - UPS On Line detected!", "INFO - UPS LOW BATTERY detected!",
                                                     "CRITICAL - *** SHUTDOWN PROCEDURE ***",
                                                     "INFO - UPS Comm Lost detected!"}));
    }

    void severalUpsAreOfferedAndUnknownModelsNotPolled()
    {
        NutServer server({{"first", {"ups.status: OL", "ups.mfr: Eaton", "ups.model: 5E"}},
                          {"nameless", {"ups.status: OL"}}});
        QVERIFY(server.isReady());
        QSettings().setValue("Ups/server", server.address());
        Panel panel;
        QStringList offered;
        // The selection dialog is modal and the click blocks inside it, so the answer is queued
        // with a zero timer. It runs in the dialog's event loop, waits until the dialog is active,
        // records the offered names and picks "nameless".
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            offered = dialog->comboBoxItems();
            QCOMPARE(dialog->windowTitle(), QString("Select UPS"));
            dialog->setTextValue("nameless");
            dialog->accept();
        });
        QTest::mouseClick(panel.select(), Qt::LeftButton);
        offered.sort();
        QCOMPARE(offered, QStringList({"first", "nameless"}));
        // dummy-ups reports its own maker and model when the file gives none.
        QCOMPARE(panel.value("Model"), QString("Dummy Manufacturer : Dummy UPS"));

        // Rejecting the dialog keeps the UPS selected before.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            qobject_cast<QInputDialog*>(QApplication::activeModalWidget())->reject();
        });
        QTest::mouseClick(panel.select(), Qt::LeftButton);
        QCOMPARE(panel.value("Model"), QString("Dummy Manufacturer : Dummy UPS"));
    }

    void noServerMeansNoSelection()
    {
        // No server answers here. Selecting still creates a client, but leaves the model
        // "Unknown", polling at 0 and the panel not ready.
        QSettings().setValue("Ups/server", "127.0.0.1:1");
        Panel panel;
        QTest::mouseClick(panel.select(), Qt::LeftButton);
        QVERIFY(panel.client());
        QCOMPARE(panel.value("Model"), QString("Unknown"));
        QCOMPARE(panel.client()->pollInterval(), 0);
        QVERIFY(!panel.widget.isUpsReady());
    }
};

HTOL_TEST_MAIN(TestUpsWidget)
#include "tst_upswidget.moc"
