/*
 * Exercises SensingWidget, the panel that chooses the sensing mode and holds one ConfigForm per
 * event. Controls are found by object name, and period entries by their "ms" unit label. Tests
 * check which controls each chip shows, how piezoSelectedChanged creates the forms, how setValues
 * fills them from a read-back Config, and that validity and sleep requests are signalled.
 */
#include "ChipTable.h"
#include "WidgetFinder.h"
#include "sensing/SensingWidget.h"

#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr unsigned short qvr7350 = 0x0031;
constexpr unsigned short qvr4120 = 0x4114;

// Appending feature 4 to qvr4120 makes the panel offer both modes, as bothModes checks.
Device::Attributes withBothModes()
{
    Device::Attributes chip = icMap().value(qvr4120);
    chip.features.append(Device::SupportedFeatures(4));
    return chip;
}

QComboBox* modeBox(const SensingWidget& panel)
{
    return panel.findChild<QComboBox*>("SensingModeComboBox");
}

QPushButton* sleepButton(const SensingWidget& panel)
{
    return panel.findChild<QPushButton*>("SleepButton");
}

// The period entries of the forms, in display order: the entries whose unit is "ms".
QList<QComboBox*> periodEntries(const SensingWidget& panel)
{
    // Follows findChildren order; each unit label's parent is taken as the frame holding that
    // entry's combo.
    QList<QComboBox*> entries;
    for (QLabel* unit : panel.findChildren<QLabel*>())
        if (unit->text() == "ms")
            entries.append(unit->parentWidget()->findChild<QComboBox*>());
    return entries;
}

// Builds a Config as if read back from the board; index keeps its default.
Sensing::Config readBack(QList<Sensing::EventConfig> events, Sensing::HapticButtonType mode)
{
    Sensing::Config config;
    config.mode = mode;
    config.events = events;
    return config;
}

// Thresholds differ from the profile's, so tests can tell read-back values from defaults.
const Sensing::EventConfig press{Sensing::Press, Sensing::Threshold, 0, 1200, Sensing::Constant, 10, 20};
const Sensing::EventConfig release{Sensing::Release, Sensing::Slope, 0, -4000, Sensing::Sine, 20, 40};

} // namespace

class TestSensingWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // qvr4120 alone: no mode selector, sleep button shown, and the panel starts disabled, so it is
    // enabled before the click can emit enableSleep.
    void autonomousOnly()
    {
        SensingWidget panel(icMap().value(qvr4120));
        QVERIFY(!panel.isEnabled());
        QVERIFY(!modeBox(panel)->isVisibleTo(&panel));
        QVERIFY(!labelOf(&panel, "Sensing mode: ")->isVisibleTo(&panel));
        QVERIFY(sleepButton(panel)->isVisibleTo(&panel));
        QCOMPARE(panel.getButtonType(), Sensing::AutonomousSensing);
        QSignalSpy sleep(&panel, &SensingWidget::enableSleep);
        panel.setEnabled(true);
        sleepButton(panel)->click();
        QCOMPARE(sleep.count(), 1);
    }

    void activeOnly()
    {
        SensingWidget panel(icMap().value(qvr7350));
        QVERIFY(!modeBox(panel)->isVisibleTo(&panel));
        QVERIFY(!sleepButton(panel)->isVisibleTo(&panel));
        QCOMPARE(panel.getButtonType(), Sensing::ActiveSensing);
    }

    void bothModes()
    {
        SensingWidget panel(withBothModes());
        panel.piezoSelectedChanged(PiezoModelEnum(1));
        QComboBox* modes = modeBox(panel);
        QVERIFY(modes->isVisibleTo(&panel));
        QCOMPARE(modes->count(), 2);
        // Active Sensing is index 0 and the default; the sleep button shows only in autonomous
        // mode.
        QCOMPARE(modes->currentText(), QString("Active Sensing"));
        QVERIFY(sleepButton(panel)->isVisibleTo(&panel));
        const QList<QComboBox*> periods = periodEntries(panel);
        QCOMPARE(periods.size(), 2);
        for (QComboBox* period : periods)
            period->setCurrentText("200"); // within the active limits only
        modes->setCurrentText("Autonomous Sensing");
        QVERIFY(sleepButton(panel)->isVisibleTo(&panel));
        QVERIFY(!panel.configIsValid());
        modes->setCurrentIndex(0);
        QVERIFY(!sleepButton(panel)->isVisibleTo(&panel));
        QVERIFY(panel.configIsValid());

        modes->setCurrentIndex(1);
        panel.setValues(readBack({press, release}, Sensing::ActiveSensing));
        // A read-back mode moves the selector to it; mode 7 is not offered and leaves the
        // selection as it was.
        QCOMPARE(modes->currentIndex(), 0);
        panel.setValues(readBack({press, release}, Sensing::HapticButtonType(7))); // not offered
        QCOMPARE(modes->currentIndex(), 0);
    }

    void formsComeWithTheFirstProfile()
    {
        SensingWidget panel(icMap().value(qvr4120));
        // Before any piezo is selected there are no forms, yet the empty config counts as valid.
        QVERIFY(panel.configIsValid());
        Sensing::Config empty = panel.getConfig();
        QCOMPARE(empty.index, uint8_t(0));
        QVERIFY(empty.events.isEmpty());
        panel.piezoSelectedChanged(PiezoModelEnum(99)); // no profile
        QVERIFY(panel.getConfig().events.isEmpty());
        panel.piezoSelectedChanged(PiezoModelEnum(1));
        const Sensing::Config config = panel.getConfig();
        QCOMPARE(config.events.size(), 2);
        // The second form comes from the profile for model 1, with its release threshold of -2500.
        QCOMPARE(config.events[1].threshold, int16_t(-2500));
        QVERIFY(labelOf(&panel, "Button Press"));
        QVERIFY(labelOf(&panel, "Button Release"));
    }

    void readBackFillsTheForms()
    {
        SensingWidget panel(icMap().value(qvr4120));
        panel.piezoSelectedChanged(PiezoModelEnum(1));
        panel.setValues(readBack({release, press}, Sensing::AutonomousSensing));
        const Sensing::Config config = panel.getConfig();
        // Events fill forms by position, not by kind: the release lands in the first form.
        QCOMPARE(config.events[0].event, Sensing::Release);
        QCOMPARE(config.events[0].threshold, int16_t(-4000));
        QCOMPARE(config.events[1].threshold, int16_t(1200));
    }

    // A board may report more events than there are forms.
    void surplusEventsAreNotShown()
    {
        SensingWidget panel(icMap().value(qvr4120));
        panel.piezoSelectedChanged(PiezoModelEnum(1));
        // Four events onto two forms: the extra two are dropped; a single event later overwrites
        // only the first form.
        panel.setValues(readBack({press, release, press, release}, Sensing::AutonomousSensing));
        QCOMPARE(panel.getConfig().events.size(), 2);
        QCOMPARE(panel.getConfig().events[1].event, Sensing::Release);
        panel.setValues(readBack({release}, Sensing::AutonomousSensing)); // fewer: the rest keep theirs
        QCOMPARE(panel.getConfig().events[0].event, Sensing::Release);
        QCOMPARE(panel.getConfig().events[1].event, Sensing::Release);
    }

    void validityIsReported()
    {
        SensingWidget panel(icMap().value(qvr4120));
        panel.piezoSelectedChanged(PiezoModelEnum(1));
        QSignalSpy validity(&panel, &SensingWidget::configurationValidity);
        // Clearing the first period entry must emit false, and a valid 40 must emit true.
        periodEntries(panel).first()->setCurrentText("");
        QVERIFY(!validity.isEmpty());
        QCOMPARE(validity.last().at(0).toBool(), false);
        periodEntries(panel).first()->setCurrentText("40");
        QCOMPARE(validity.last().at(0).toBool(), true);
    }
};

QTEST_MAIN(TestSensingWidget)
#include "tst_sensingwidget.moc"
