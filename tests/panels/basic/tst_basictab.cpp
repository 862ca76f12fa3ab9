/*
 * Drives one slot's Basic tab through BasicTabRig over the simulated board. For each user action
 * (play, stop, configure, channel choice, GPIO trigger, sensing, sleep, sync, presets), it checks
 * the exact frames the board receives and which widgets end up enabled or visible. received(n)
 * waits for frames and then clears them, so each comparison covers only the frames sent since the
 * previous one. Later tests check a tab whose configuration was destroyed or that was retired
 * part-way through its build: its views and the slot configuration must no longer affect each
 * other.
 */
#include "BasicTabRig.h"
#include "trigger/TriggerWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>

namespace {

// This segment hex is expected in every Set-Waveform line this chip sends with its default
// entries.
const char qvr4120Segment[] = "0000 1770 445C 00000001";
const char pressEvent[] = "00 03E8 0000 00 00 00000000 28";   // threshold 1000, period 40
const char releaseEvent[] = "01 F63C 0000 01 00 00000000 64"; // slope -2500, period 100

QString sensingConfig(unsigned char slot, unsigned char channel)
{
    // Frame layout: slot byte, channel byte, a fixed two-byte field, then the press event and the
    // release event.
    return line(CMD_SET_SENSING_CONFIG,
                QByteArray(1, char(slot)) + QByteArray(1, char(channel)) + hex("00 02") + hex(pressEvent) + hex(releaseEvent));
}

QString sensingFeedback(unsigned char slot, unsigned char channel)
{
    // Each of the two entries names the slot's playback client and a feedback waveform, followed
    // by one byte: "default" with 00 and "release" with 01.
    return line(CMD_SET_SENSING_FEEDBACK, QByteArray(1, char(slot)) + QByteArray(1, char(channel)) + hex("02")
                                              + clientOf(slot) + nameField("default") + hex("00") + clientOf(slot)
                                              + nameField("release") + hex("01"));
}

// The tab's widgets as a user would find them, in a fixed order, with the sensing panel while it
// waits to be placed (a window of its own until then): each one's texts, check state, own enabled
// flag and visibility.
QStringList viewState(const Tabs::Basic& tab)
{
    // findChildren searches recursively, so this collects the tab's whole widget tree in a stable
    // order.
    QList<QWidget*> views = tab.findChildren<QWidget*>();
    // An unplaced sensing panel has no parent, so it is not under the tab. Scanning every
    // application widget for parentless SensingWidgets finds it.
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<SensingWidget*>(widget) && !widget->parentWidget()) {
            views.append(widget);
            views.append(widget->findChildren<QWidget*>());
        }
    QStringList state;
    for (QWidget* widget : views) {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            text = combo->currentText() + "/" + QString::number(combo->count());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text() + (button->isChecked() ? " on" : " off");
        else if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        // WA_ForceDisabled is the widget's own setEnabled(false), and isHidden is its own hide
        // flag. Neither depends on the parents, so the snapshot does not change just because the
        // tab itself is disabled or shown.
        state.append(QString("%1 %2 %3 %4 %5")
                         .arg(widget->metaObject()->className(), widget->objectName(), text)
                         .arg(widget->testAttribute(Qt::WA_ForceDisabled))
                         .arg(widget->isHidden()));
    }
    return state;
}

// Everything the slot's configuration holds that a view shows or edits.
QStringList configurationState(SlotConfiguration& slot)
{
    QStringList state;
    // This relies on the waveform entries running without gaps from 0 up to SamplingRate.
    for (int entry = 0; entry <= Waveform::Entries::SamplingRate; ++entry)
        state.append(slot.waveform().text(Waveform::Entries::Entry(entry)));
    QStringList channels;
    for (int channel : slot.triggers().getConfig().channels)
        channels.append(QString::number(channel));
    state << channels.join(',') << QString::number(slot.triggers().gpioChecked())
          << QString::number(slot.triggers().sensingChecked());
    state << QString::number(slot.sensing().modeIndex()) << QString::number(slot.sensing().panelEnabled());
    for (int form = 0; form < slot.sensing().formCount(); ++form)
        for (int row = 0; row <= Sensing::EventEntries::StabilisationPeriod; ++row)
            state.append(slot.sensing().form(form).text(Sensing::EventEntries::Row(row)));
    return state;
}

// One turn of the event loop for the tab alone: what its build left for the next turn, and
// nothing that this turn leaves for a later one.
void runBuildTurn(Tabs::Basic& tab)
{
    // Only queued method calls posted to the tab are delivered. Work posted to other objects does
    // not run, so the build can be stepped one stage at a time.
    QCoreApplication::sendPostedEvents(&tab, QEvent::MetaCall);
}

int sensingPanelsMade()
{
    int panels = 0;
    // Counts every SensingWidget in the application, whether placed in the tab or still
    // parentless.
    for (QWidget* widget : QApplication::allWidgets())
        panels += qobject_cast<SensingWidget*>(widget) ? 1 : 0;
    return panels;
}

} // namespace

class TestBasicTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Under the C locale, values are formatted with a '.' decimal point, as in the expected
        // "-95.00".
        QLocale::setDefault(QLocale::c());
        qRegisterMetaType<uint32_t>("uint32_t");
    }

    void firstPlayWithTheChipDefaults_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("setWaveformLine");
        QTest::newRow("QVR4120") << int(qvr4120) << 0 << setWaveform(0, "default", "00 0004", qvr4120Segment, "01");
        // the piezo preset caps Vmax at 60 V
        QTest::newRow("QVR7350") << int(qvr7350) << 1
                                 << setWaveform(1, "default", "00 0004", "0000 1770 445C 00000002", "01");
        // the chip plays mode 0 only from its FIFO
        QTest::newRow("QVR2280") << int(qvr2280) << 2
                                 << setWaveform(2, "default", "02 0004", "FC18 1770 445C 00000001", "01");
    }
    void firstPlayWithTheChipDefaults()
    {
        QFETCH(int, chipId);
        QFETCH(int, slot);
        QFETCH(QString, setWaveformLine);
        BasicTabRig rig;
        QVERIFY(rig.open(static_cast<unsigned short>(chipId), static_cast<unsigned char>(slot)));
        // received(0) returns after the short settling wait, so an empty list means no frame at
        // all was sent.
        QVERIFY(rig.received(0).isEmpty()); // building the tab sends nothing
        rig.button("PlayButton")->click();
        QCOMPARE(rig.received(2), (QStringList{setWaveformLine, slotCommand(CMD_PLAY_WAVE, uint8_t(slot))}));
        // Stop is enabled by hand: a default one-cycle waveform is too short for the tab to enable
        // it (see stopIsEnabledForLongWaveforms).
        rig.button("StopButton")->setEnabled(true);
        rig.button("StopButton")->click();
        QCOMPARE(rig.received(1), QStringList{slotCommand(CMD_STOP_WAVE, uint8_t(slot))});
    }

    void playAfterAnInvalidEntrySendsNothing()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        // A cycle count of 0 is refused, so the Play click that follows sends nothing.
        rig.enter("Cycles: ", "0");
        rig.button("PlayButton")->click();
        rig.enter("Cycles: ", "1");
        rig.button("ConfigButton")->click();
        // the first frames the board sees are those of the configuration sent after the repair (the
        // refused Play still counts its channel as configured)
        QCOMPARE(rig.received(2), (QStringList{slotCommand(CMD_DEACTIVATE_SENSING, 0, "00"),
                                               setWaveform(0, "default", "00 0004", qvr4120Segment, "01")}));
    }

    void channelChoiceAndDeactivation()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        // CH0 starts checked, so this click unchecks it. With CH1 and CH3 on, the mask is 0x02 |
        // 0x08 = 0x0a.
        rig.labelled("CH0")->click();
        rig.labelled("CH1")->click();
        rig.labelled("CH3")->click();
        rig.button("ConfigButton")->click();
        QCOMPARE(rig.received(1), QStringList{setWaveform(0, "default", "00 0004", qvr4120Segment, "0a")});
        // Each channel that is unchecked gets its own deactivation (01, then 03) before the
        // waveform goes out with mask 00.
        rig.labelled("CH1")->click();
        rig.labelled("CH3")->click();
        rig.button("ConfigButton")->click();
        QCOMPARE(rig.received(3), (QStringList{slotCommand(CMD_DEACTIVATE_SENSING, 0, "01"),
                                               slotCommand(CMD_DEACTIVATE_SENSING, 0, "03"),
                                               setWaveform(0, "default", "00 0004", qvr4120Segment, "00")}));
        QVERIFY(!rig.button("ConfigButton")->isEnabled());
    }

    void gpioTriggerOnAndOff()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr7350, 1));
        // The trigger frame is client, waveform name and 01, followed by one more byte: 01 when
        // arming and 00 when disarming.
        const QByteArray arm = clientOf(1) + nameField("default") + hex("01");
        QAbstractButton* gpio = rig.labelled("GPIO Interrupt (IO 0)");
        gpio->click();
        const QString waveform = setWaveform(1, "default", "00 0004", "0000 1770 445C 00000002", "01");
        QCOMPARE(rig.received(2), (QStringList{waveform, line(CMD_ENABLE_TRIGGER, arm + hex("01"))}));
        gpio->click();
        // Disarming also deactivates sensing on channel 0 and resends the waveform before the
        // trigger frame.
        QCOMPARE(rig.received(3), (QStringList{slotCommand(CMD_DEACTIVATE_SENSING, 1, "00"), waveform,
                                               line(CMD_ENABLE_TRIGGER, arm + hex("00"))}));
    }

    void sensingOnTwoChannels()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        rig.labelled("CH2")->click();
        // The mask 05 covers CH0 and CH2. Two waveforms plus a config and a feedback frame per
        // channel makes 2 + 2×2 = 6 frames.
        rig.labelled("Sensing")->click();
        // both waveforms lose their stabilisation: the profile has a press and a release event
        QCOMPARE(rig.received(6), (QStringList{setWaveform(0, "default", "00 0000", qvr4120Segment, "05"),
                                               setWaveform(0, "release", "00 0000", qvr4120Segment, "05"),
                                               sensingConfig(0, 0), sensingFeedback(0, 0), sensingConfig(0, 2),
                                               sensingFeedback(0, 2)}));
        QVERIFY(!rig.button("PlayButton")->isEnabled());
        QVERIFY(rig.tab->findChild<SensingWidget*>()->isEnabled());
        QVERIFY(!frameOf(rig.tab.get(), "Stabilization: ")->isVisibleTo(rig.tab.get()));

        // GPIO clears sensing first: the plain configuration, then again with the trigger armed
        rig.labelled("GPIO Interrupt (IO 0)")->click();
        const QString deactivate0 = slotCommand(CMD_DEACTIVATE_SENSING, 0, "00");
        const QString deactivate2 = slotCommand(CMD_DEACTIVATE_SENSING, 0, "02");
        const QString plain = setWaveform(0, "default", "00 0004", qvr4120Segment, "05");
        // Seven frames: the deactivations of channels 0 and 2 plus the plain waveform, sent twice,
        // then the trigger armed on 0101.
        QCOMPARE(rig.received(7), (QStringList{deactivate0, deactivate2, plain, deactivate0, deactivate2, plain,
                                               line(CMD_ENABLE_TRIGGER, clientOf(0) + nameField("default") + hex("0101"))}));
        QVERIFY(!rig.labelled("Sensing")->isChecked());
        QVERIFY(!rig.tab->findChild<SensingWidget*>()->isEnabled());
        QVERIFY(frameOf(rig.tab.get(), "Stabilization: ")->isVisibleTo(rig.tab.get()));
    }

    void sensingWithoutChannelsSendsOnlyTheWaveforms()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 3));
        // With CH0 unchecked the mask is 00, so no channel gets sensing frames and only the two
        // waveforms are sent.
        rig.labelled("CH0")->click();
        rig.labelled("Sensing")->click();
        QCOMPARE(rig.received(2), (QStringList{setWaveform(3, "default", "00 0000", qvr4120Segment, "00"),
                                               setWaveform(3, "release", "00 0000", qvr4120Segment, "00")}));
    }

    // Invalid entries drop what they would configure; the rest of the action still runs.
    void invalidEntriesAreNotSent()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        rig.labelled("Sensing")->click();
        // The four frames are the two waveforms plus the config and feedback frames for CH0.
        QCOMPARE(rig.received(4).size(), 4);
        auto* sensingPanel = rig.tab->findChild<SensingWidget*>();
        // The combo boxes next to an "ms" unit label are emptied, which leaves those sensing
        // entries invalid.
        for (QLabel* unit : sensingPanel->findChildren<QLabel*>())
            if (unit->text() == "ms")
                unit->parentWidget()->findChild<QComboBox*>()->setCurrentText("");
        // Config is forced on so the click is handled whatever state the edits left the button in.
        rig.button("ConfigButton")->setEnabled(true);
        rig.button("ConfigButton")->click();
        // Only channel 0's deactivation goes out. The invalid sensing entries drop the rest.
        QCOMPARE(rig.received(1), QStringList{slotCommand(CMD_DEACTIVATE_SENSING, 0, "00")});

        // with sensing, an invalid waveform entry drops the sensing configuration too
        for (QLabel* unit : sensingPanel->findChildren<QLabel*>())
            if (unit->text() == "ms")
                unit->parentWidget()->findChild<QComboBox*>()->setCurrentText("40");
        // An empty Vmax makes the waveform invalid while the sensing entries are valid again.
        rig.enter("Vmax: ", "");
        rig.button("ConfigButton")->setEnabled(true);
        rig.button("ConfigButton")->click();
        QCOMPARE(rig.received(1), QStringList{slotCommand(CMD_DEACTIVATE_SENSING, 0, "00")});
    }

    void stopIsEnabledForLongWaveforms_data()
    {
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("duration"); // -1: Stop stays disabled
        // The duration is in milliseconds, cycles / frequency × 1000. For example, 11 / 4 Hz =
        // 2.75 s, giving 2750, and 200 / 25 Hz gives 8000. Ten cycles or fewer, or a frequency of
        // zero or empty, gives no duration.
        QTest::newRow("9 cycles") << "9" << "4" << -1;
        QTest::newRow("10 cycles") << "10" << "4" << -1;
        QTest::newRow("11 cycles at 4 Hz") << "11" << "4" << 2750;
        QTest::newRow("200 cycles at 25 Hz") << "200" << "25" << 8000;
        QTest::newRow("frequency 0") << "20" << "0" << -1;
        QTest::newRow("frequency empty") << "20" << "" << -1;
    }
    void stopIsEnabledForLongWaveforms()
    {
        QFETCH(QString, cycles);
        QFETCH(QString, frequency);
        QFETCH(int, duration);
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        QSignalSpy started(rig.tab.get(), &Tabs::Basic::waveStarted);
        rig.enter("Cycles: ", cycles);
        rig.enter("Frequency: ", frequency);
        rig.button("PlayButton")->click();
        // waveStarted is emitted and Stop is enabled in the same cases, those with a duration.
        QCOMPARE(started.isEmpty(), duration < 0);
        QCOMPARE(rig.button("StopButton")->isEnabled(), duration >= 0);
        if (duration >= 0)
            QCOMPARE(started.first().at(0).value<uint32_t>(), uint32_t(duration));
    }

    void sleepOnlyWhereTheChipOffersIt()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 2));
        rig.labelled("Sensing")->click();
        QCOMPARE(rig.received(4).size(), 4);
        rig.button("SleepButton")->click();
        // Sleep sends only the slot byte.
        QCOMPARE(rig.received(1), QStringList{slotCommand(CMD_SLEEP, 2)});

        for (unsigned short chip : {qvr7350, qvr2280}) {
            BasicTabRig other;
            QVERIFY(other.open(chip, 0));
            // isVisibleTo(tab) tests the button's own hidden state below the tab, whatever the
            // tab's window state.
            QVERIFY(!other.button("SleepButton")->isVisibleTo(other.tab.get()));
        }
    }

    void synchronisedPlayback()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 1));
        QAbstractButton* sensing = rig.labelled("Sensing");
        rig.playback->enableSync(true, hex("0100")); // master
        QVERIFY(rig.tab->isEnabled());
        QVERIFY(!sensing->isEnabled());
        rig.playback->enableSync(false, hex("0100"));
        QVERIFY(sensing->isEnabled());
        QVERIFY(rig.received(0).isEmpty());

        rig.playback->enableSync(true, hex("0001")); // slave
        QVERIFY(!rig.tab->isEnabled());
        rig.playback->enableSync(false, hex("0001"));
        QVERIFY(rig.tab->isEnabled());
        QVERIFY(sensing->isEnabled());
        QCOMPARE(rig.received(1), QStringList{setWaveform(1, "default", "00 0004", qvr4120Segment, "01")});
    }

    void presetsChangeTheEditorsOnly()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr2280, 0));
        // All four preset buttons share the objectName "piezoPreset".
        QCOMPARE(rig.tab->findChildren<QPushButton*>("piezoPreset").size(), 4);
        rig.labelled("Bimitech PUA3020-5H200")->click();
        QCOMPARE(rig.shown("Vmin: "), QString("-95.00"));
        QCOMPARE(rig.shown("Vmax: "), QString("95.00"));
        rig.labelled("TDK 1204H018V060")->click();
        QCOMPARE(rig.shown("Vmin: "), QString("-10.00"));
        QCOMPARE(rig.shown("Vmax: "), QString("60.00"));
        // Presets only fill in the editors. Nothing reaches the board until the user sends it.
        QVERIFY(rig.received(0).isEmpty());
    }

    // The device factory owns the slots' configurations; a tab that outlives its own must not
    // reach it.
    void tabOutlivingItsConfiguration()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        auto* sensingPanel = rig.tab->findChild<SensingWidget*>();
        // The configuration is destroyed while the tab lives on. The tab disables itself, and the
        // signal, the preset click and loadConfig that follow must all send nothing.
        rig.configuration.reset();
        QVERIFY(!rig.tab->isEnabled());
        emit sensingPanel->enableSleep();
        rig.tab->findChildren<QPushButton*>("piezoPreset").first()->click();
        rig.tab->loadConfig();
        QVERIFY(rig.received(0).isEmpty());
    }

    // However far its build has got, a retired tab's views have let go of the slot's
    // configuration: what the configuration does after shows nowhere, and what is done to the
    // views reaches it no more.
    void retiredBetweenBuildTurns_data()
    {
        QTest::addColumn<int>("turns");
        // Each row is the number of build turns run before retiring. Turn 1 adds the page,
        // waveform and trigger panels, turn 2 makes the sensing panel, and turn 3 places it.
        QTest::newRow("shown, before its first turn") << 0;
        QTest::newRow("page, waveform and trigger panels in") << 1;
        QTest::newRow("sensing panel made, not placed") << 2;
        QTest::newRow("complete") << 3;
    }
    void retiredBetweenBuildTurns()
    {
        QFETCH(int, turns);
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0, BasicTabRig::NotShown));
        rig.tab->show();
        for (int turn = 0; turn < turns; ++turn)
            runBuildTurn(*rig.tab);
        QCOMPARE(rig.tab->findChild<TriggerWidget*>() != nullptr, turns >= 1);
        QCOMPARE(sensingPanelsMade(), turns >= 2 ? 1 : 0);
        QCOMPARE(rig.tab->findChild<SensingWidget*>() != nullptr, turns >= 3);
        QCOMPARE(rig.tab->hasContent(), turns >= 3);

        SlotConfiguration& slot = *rig.configuration;
        QVERIFY(slot.sensing().formCount() > 0);
        const QStringList shownAtRetirement = viewState(*rig.tab);
        rig.tab->retire();
        // The build turn after retire makes no further progress: the content and panel counts are
        // unchanged.
        runBuildTurn(*rig.tab);
        QCOMPARE(rig.tab->hasContent(), turns >= 3);
        QCOMPARE(sensingPanelsMade(), turns >= 2 ? 1 : 0);

        // Changes to every part of the configuration after retirement must leave the views as they
        // were.
        slot.waveform().setText(Waveform::Entries::Cycles, "3");
        slot.waveform().activateStabilization(false);
        slot.triggers().setActiveChannelMask(0x0C);
        slot.triggers().setSensing(true);
        slot.sensing().setPanelEnabled(true);
        slot.sensing().form(0).setText(Sensing::EventEntries::Threshold, "1500");
        QCOMPARE(viewState(*rig.tab), shownAtRetirement);

        const QStringList held = configurationState(slot);
        const QStringList views = viewState(*rig.tab);
        // Edits every line edit, combo box and checkable button in the application, including an
        // unplaced sensing panel.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setText("7");
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                combo->setCurrentIndex(combo->count() - 1);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
                button->toggle();
        }
        QCOMPARE(configurationState(slot), held);
        // The views do change under these edits whenever any were built. The configuration and the
        // board must see none of it.
        QCOMPARE(viewState(*rig.tab) != views, turns >= 1);
        QVERIFY(rig.received(0).isEmpty());
    }

    // A tab whose panel was taken off the window builds nothing more and follows its slot no
    // longer, while the slot itself goes on answering the board.
    void retiredTabIsCutOff()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        rig.tab->retire();
        QVERIFY(!rig.tab->isEnabled());
        // Retiring clears the tab's link to its configuration.
        QVERIFY(rig.tab->configuration() == nullptr);
        rig.configuration->waveform().setText(Waveform::Entries::Cycles, "3");
        rig.configuration->triggers().setActiveChannelMask(0x0C);
        // The views still show the pre-retirement values: Cycles "1" and only CH0 checked.
        QCOMPARE(rig.shown("Cycles: "), QString("1"));
        QVERIFY(rig.labelled("CH0")->isChecked());
        QVERIFY(!rig.labelled("CH2")->isChecked());
        rig.tab->loadConfig();
        QVERIFY(rig.received(0).isEmpty());

        BasicTabRig unopened;
        QVERIFY(unopened.open(qvr4120, 1, BasicTabRig::NotShown));
        unopened.tab->retire();
        unopened.tab->show();
        // A tab retired before it was ever shown builds nothing, even when shown and asked to
        // build.
        unopened.tab->ensureContent();
        QVERIFY(!unopened.tab->hasContent());
    }
};

// QTEST_MAIN creates a full GUI application here, as the tests show and grab real widgets.
QTEST_MAIN(TestBasicTab)
#include "tst_basictab.moc"
