/*
 * Tests TriggerWidget as a real widget tree, finding its boxes and buttons by label text or object
 * name and logging each signal it emits, as text and in order, in a Reports list. The tests cover
 * channel buttons and masks on one-, two- and four-channel panels, and the rule that ticking GPIO
 * or sensing unticks the other. They also cover the setters used to show what the board reports,
 * the buttons and their enabling, the stop button's timed enabling, and
 * TriggerChoices::channelMask.
 */
#include "WidgetFinder.h"
#include "trigger/TriggerWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The panel's reports in the order they came: "gpio 0", "sensing 2", "play", ...
class Reports : public QStringList
{
public:
    // Each lambda uses the panel as its context, so it is disconnected when the panel is
    // destroyed; check states are logged as ints, so Qt::Checked shows as "gpio 2".
    explicit Reports(TriggerWidget& panel)
    {
        QObject::connect(&panel, &TriggerWidget::gpioIntCheckboxStateChanged, &panel,
                         [this](int state) { append(QString("gpio %1").arg(state)); });
        QObject::connect(&panel, &TriggerWidget::sensingCheckboxStateChanged, &panel,
                         [this](int state) { append(QString("sensing %1").arg(state)); });
        QObject::connect(&panel, &TriggerWidget::playButtonPressed, &panel, [this] { append("play"); });
        QObject::connect(&panel, &TriggerWidget::stopButtonPressed, &panel, [this] { append("stop"); });
        QObject::connect(&panel, &TriggerWidget::sendConfigButtonPressed, &panel, [this] { append("send"); });
    }
};

QCheckBox* gpioBox(const TriggerWidget& panel)
{
    // A four-channel panel built with 0 as its second argument labels the box IO 0; oneChannelChip
    // shows IO 1 for TriggerWidget(1, 1).
    return buttonOf<QCheckBox>(&panel, "GPIO Interrupt (IO 0)");
}

QCheckBox* sensingBox(const TriggerWidget& panel)
{
    return buttonOf<QCheckBox>(&panel, "Sensing");
}

QPushButton* named(const TriggerWidget& panel, const char* name)
{
    return panel.findChild<QPushButton*>(name);
}

QList<int> checkedChannels(const TriggerWidget& panel)
{
    // The panel's getConfig() is reached through a const_cast from a const reference.
    return const_cast<TriggerWidget&>(panel).getConfig().channels;
}

} // namespace

class TestTriggerWidget : public QObject
{
    Q_OBJECT

private slots:
    // A one-channel panel has neither channel buttons nor a channel group, and channel 0 stays
    // chosen even after an empty mask or list.
    void oneChannelChip()
    {
        TriggerWidget panel(1, 1);
        QVERIFY(panel.findChildren<QPushButton*>("ChannelButton").isEmpty());
        QVERIFY(!panel.findChild<QGroupBox*>("ChannelOutputGroupBox"));
        QCOMPARE(checkedChannels(panel), QList<int>{0});
        panel.setActiveChannelMask(0x00);
        panel.setActiveChannel({});
        QCOMPARE(checkedChannels(panel), QList<int>{0});
        QVERIFY(buttonOf<QCheckBox>(&panel, "GPIO Interrupt (IO 1)"));
        QVERIFY(named(panel, "PlayButton")->isEnabled());
        QVERIFY(!named(panel, "StopButton")->isEnabled());
        // Play starts enabled, while Stop and Config start disabled.
        QVERIFY(!named(panel, "ConfigButton")->isEnabled());
    }

    void channelButtons()
    {
        TriggerWidget four(4, 0);
        const auto buttons = four.findChildren<QPushButton*>("ChannelButton");
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttonOf(&four, "CH3")->isEnabled(), true);
        QCOMPARE(checkedChannels(four), QList<int>{0});
        // Clicking the only checked button unchecks it, leaving no channel.
        buttonOf(&four, "CH0")->click();
        QVERIFY(checkedChannels(four).isEmpty());
        QVERIFY(named(four, "ConfigButton")->isEnabled()); // a channel release enables sending

        four.setActiveChannelMask(0xF5);
        QCOMPARE(checkedChannels(four), (QList<int>{0, 2}));
        // Only indexes the panel has are kept, so 9 and -1 drop out.
        four.setActiveChannel({1, 9, -1});
        QCOMPARE(checkedChannels(four), QList<int>{1});

        TriggerWidget two(2, 0);
        QVERIFY(buttonOf(&two, "CH1")->isEnabled());
        // A two-channel panel still builds CH2 and CH3, disabled.
        QVERIFY(!buttonOf(&two, "CH2")->isEnabled());
        QVERIFY(!buttonOf(&two, "CH3")->isEnabled());
        // A disabled button can still be checked through setActiveChannel.
        two.setActiveChannel({3});
        QCOMPARE(checkedChannels(two), QList<int>{3});
    }

    void sensingClearsGpioFirst()
    {
        TriggerWidget panel(4, 0);
        Reports reports(panel);
        gpioBox(panel)->click();
        QCOMPARE(reports, QStringList{"gpio 2"});
        reports.clear();
        sensingBox(panel)->click();
        // Ticking sensing while GPIO is ticked reports GPIO's untick first, then the sensing tick.
        QCOMPARE(reports, (QStringList{"gpio 0", "sensing 2"}));
        QVERIFY(!gpioBox(panel)->isChecked());
        QVERIFY(!named(panel, "PlayButton")->isEnabled());
        QCOMPARE(panel.findChild<QGroupBox*>("ChannelOutputGroupBox")->title(), QString("Sensing Channels"));
        const TriggerWidget::Config config = panel.getConfig();
        QVERIFY(config.sensing && !config.gpioInterrupt);

        reports.clear();
        gpioBox(panel)->click();
        // The reverse order holds when GPIO is ticked while sensing is on.
        QCOMPARE(reports, (QStringList{"sensing 0", "gpio 2"}));
        QVERIFY(named(panel, "PlayButton")->isEnabled());
        QCOMPARE(panel.findChild<QGroupBox*>("ChannelOutputGroupBox")->title(), QString("Output Channels"));
    }

    void readBackSetters()
    {
        TriggerWidget panel(4, 0);
        Reports reports(panel);
        panel.setGpioInterrupt(true);
        QCOMPARE(reports, QStringList{"gpio 2"});
        reports.clear();
        // setSensing reports the GPIO untick it causes but not its own change.
        panel.setSensing(true);
        QCOMPARE(reports, QStringList{"gpio 0"}); // no sensing report
        QVERIFY(sensingBox(panel)->isChecked());
        QVERIFY(!named(panel, "PlayButton")->isEnabled());
        reports.clear();
        panel.setSensing(false);
        QVERIFY(reports.isEmpty());
        QVERIFY(named(panel, "PlayButton")->isEnabled());

        sensingBox(panel)->click();
        reports.clear();
        // Disabling sensing unticks it with a report and disables the box.
        panel.enableSensing(false);
        QCOMPARE(reports, QStringList{"sensing 0"});
        QVERIFY(!sensingBox(panel)->isEnabled());
        panel.enableSensing(true);
        QVERIFY(sensingBox(panel)->isEnabled());
    }

    void buttons()
    {
        TriggerWidget panel(4, 0);
        Reports reports(panel);
        panel.configChanged(true);
        named(panel, "PlayButton")->click();
        QCOMPARE(reports, QStringList{"play"});
        // Pressing Play also leaves the config button disabled, as sending does.
        QVERIFY(!named(panel, "ConfigButton")->isEnabled());
        panel.configChanged(true);
        named(panel, "ConfigButton")->click();
        QCOMPARE(reports.last(), QString("send"));
        QVERIFY(!named(panel, "ConfigButton")->isEnabled());
    }

    void stopIsEnabledWhileAWaveformPlays()
    {
        TriggerWidget panel(1, 0);
        Reports reports(panel);
        QPushButton* stop = named(panel, "StopButton");
        // Enables Stop for 300 ms, after which it disables itself without a "stop" report; 5000 ms
        // bounds the wait.
        panel.enableStopButton(300);
        QVERIFY(stop->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 5000);
        QVERIFY(reports.isEmpty());

        panel.enableStopButton(300);
        stop->click();
        QCOMPARE(reports, QStringList{"stop"});
        QVERIFY(!stop->isEnabled());
        // After Stop is clicked, the pending timeout neither reports again nor changes the button.
        QTest::qWait(500);
        QCOMPARE(reports, QStringList{"stop"});
        QVERIFY(!stop->isEnabled());
    }

    void channelMask()
    {
        QCOMPARE(TriggerChoices::channelMask({}), uint8_t(0));
        QCOMPARE(TriggerChoices::channelMask({1, 3}), uint8_t(0x0A));
        // One bit per channel 0 to 7, anything else ignored: 0 and 7 give 0x01 | 0x80 = 0x81.
        QCOMPARE(TriggerChoices::channelMask({0, 7, 8, -1, 40}), uint8_t(0x81));
    }
};

QTEST_MAIN(TestTriggerWidget)
#include "tst_triggerwidget.moc"
