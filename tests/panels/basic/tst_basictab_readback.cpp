/*
 * Feeds a simulated board's stored waveform, trigger and sensing reports to the basic tab, and
 * checks what loadConfig shows and what it sends back. Each test opens a rig, sets the board's
 * reply for one or more of the three requests, calls loadConfig, waits for the three replies, then
 * compares the received lines with the expected ones. Lines are usually compared only by their
 * leading command field through commandsOf. Where a reply must change nothing, snapshot compares
 * the whole visible state of the tab before and after.
 */
#include "BasicTabRig.h"

#include <QLocale>

namespace {

// What the user sees of the tab: every entry's text and every button's state.
QStringList snapshot(const QWidget& tab)
{
    QStringList state;
    // Entries are appended type by type in a fixed order, so two snapshots of the same widget tree
    // line up item by item. Any change in text, check or enabled state, visibility, or an entry
    // frame's style sheet makes them differ.
    for (QLineEdit* edit : tab.findChildren<QLineEdit*>("SynthesizerLineEdit"))
        state.append(edit->text());
    for (QComboBox* combo : tab.findChildren<QComboBox*>())
        state.append(combo->currentText());
    for (QAbstractButton* button : tab.findChildren<QAbstractButton*>())
        state.append(QString("%1 %2 %3").arg(button->text()).arg(button->isChecked()).arg(button->isEnabled()));
    for (QWidget* widget : tab.findChildren<QFrame*>("entryFrame"))
        state.append(QString("%1 %2").arg(widget->isVisibleTo(&tab)).arg(widget->styleSheet()));
    for (QLabel* label : tab.findChildren<QLabel*>())
        state.append(QString("%1 %2").arg(label->text()).arg(label->isVisibleTo(&tab)));
    return state;
}

QStringList commandsOf(const QStringList& lines)
{
    QStringList commands;
    // Keeps the text before the first space, so a line such as "32 ..." becomes "32". The payload
    // is then ignored.
    for (const QString& frame : lines)
        commands.append(frame.section(' ', 0, 0));
    return commands;
}

// The command fields of the three load requests, in the order loadConfig sends them.
// loadAsksForTheThreeStoredParts checks the same requests with their full lines.
const QStringList loadRequests = {"32", "30", "31"};

QByteArray storedWaveform(const char* tail)
{
    // Puts the slot-0 client and the "default" name in front of the tail, so a test varies only
    // the stored part, as the bad-reply rows do.
    return hex("00000001") + clientOf(0) + nameField("default") + hex(tail);
}

// Sync off, channels 1 and 2, mode 0, one segment 0 V to 30 V at 100 Hz, 5 cycles; 8 kSa/s, 50 ms.
const char storedWaveformTail[] = "00 06 00 01 0000 0BB8 2710 00000005 00000008 0032";

// Channel 1, autonomous: a press by threshold and a release by slope.
QByteArray storedSensing()
{
    return hex("01 010002" "0064 04B0 00 00 00 0000000A 14" "0000 F060 01 01 01 00000014 3C");
}

} // namespace

class TestBasicTabReadback : public QObject
{
    Q_OBJECT

private slots:
    // With the C locale numbers show with a dot, as expected strings like "30.00" assume.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void loadAsksForTheThreeStoredParts()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 2));
        rig.tab->loadConfig();
        // The index passed to open reappears as the client in both named requests and as the slot
        // of the sensing request.
        const QByteArray names = clientOf(2) + nameField("default");
        QCOMPARE(rig.received(3), (QStringList{line(CMD_GET_WAVEFORM_CONFIG, names), line(CMD_GET_TRIGGER, names),
                                               slotCommand(CMD_GET_SENSING_CONFIG, 2)}));
    }

    void storedWaveformIsShown()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        QVERIFY(rig.board->setReply(CMD_GET_WAVEFORM_CONFIG, 0, storedWaveform(storedWaveformTail)));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        QCOMPARE(rig.shown("Vmax: "), QString("30.00"));
        QCOMPARE(rig.shown("Frequency: "), QString("100.0"));
        QCOMPARE(rig.shown("Cycles: "), QString("5"));
        QCOMPARE(rig.shown("Stabilization: "), QString("50"));
        QVERIFY(!rig.labelled("CH0")->isChecked());
        QVERIFY(rig.labelled("CH1")->isChecked());
        QVERIFY(rig.labelled("CH2")->isChecked());
        // After a read-back the editor matches the board, so there is nothing to configure. The
        // button is enabled by hand below only to see what the shown values would send.
        QVERIFY(!rig.button("ConfigButton")->isEnabled());
        // sent back as shown
        rig.button("ConfigButton")->setEnabled(true);
        rig.button("ConfigButton")->click();
        QCOMPARE(rig.received(1), QStringList{setWaveform(0, "default", "00 0032", "0000 0BB8 2710 00000005", "06")});
    }

    // The QVR2280 cannot play mode 0 directly: the plain path stores it in FIFO mode, the sensing
    // path keeps the editor's mode.
    void modeFallbackOfAChipWithoutMode0()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr2280, 0));
        QVERIFY(rig.board->setReply(CMD_GET_WAVEFORM_CONFIG, 0, storedWaveform(storedWaveformTail)));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        rig.button("ConfigButton")->setEnabled(true);
        rig.button("ConfigButton")->click();
        const char segment[] = "0000 0BB8 2710 00000005";
        QCOMPARE(rig.received(1), QStringList{setWaveform(0, "default", "02 0032", segment, "01")});
        rig.labelled("Sensing")->click();
        const QStringList sensing = rig.received(5);
        // Switching to sensing sends five commands. The second and third are setWaveform lines,
        // one for "default" and one for "release", both with the editor's mode.
        QCOMPARE(commandsOf(sensing), (QStringList{"23", "41", "41", "44", "45"}));
        QCOMPARE(sensing.mid(1, 2), (QStringList{setWaveform(0, "default", "00 0000", segment, "01"),
                                                 setWaveform(0, "release", "00 0000", segment, "01")}));
    }

    void armedTriggerIsShownAndArmedAgain()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        QVERIFY(rig.board->setReply(CMD_GET_TRIGGER, 0, hex("010101")));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        // the read-back re-sends the configuration and arms the trigger, and asks nothing more
        QCOMPARE(commandsOf(rig.received(5)), (loadRequests + QStringList{"41", "22"}));
        QVERIFY(rig.labelled("GPIO Interrupt (IO 0)")->isChecked());
        QVERIFY(!rig.button("ConfigButton")->isEnabled());
        // the same report again changes nothing, so it sends nothing
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
    }

    void storedSensingIsShown()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        QVERIFY(rig.board->setReply(CMD_GET_SENSING_CONFIG, 0, storedSensing()));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        QVERIFY(rig.labelled("Sensing")->isChecked());
        QVERIFY(rig.tab->findChild<SensingWidget*>()->isEnabled());
        // While sensing is on, PlayButton is disabled and the Stabilization entry frame is hidden.
        // The empty report further down brings the frame back.
        QVERIFY(!rig.button("PlayButton")->isEnabled());
        QVERIFY(!rig.labelled("CH0")->isChecked());
        QVERIFY(rig.labelled("CH1")->isChecked());
        QVERIFY(!frameOf(rig.tab.get(), "Stabilization: ")->isVisibleTo(rig.tab.get()));
        const Sensing::Config shown = rig.tab->findChild<SensingWidget*>()->getConfig();
        // The two event blocks of storedSensing come back as two events, in the same order.
        QCOMPARE(shown.events.size(), 2);
        QCOMPARE(shown.events[0].threshold, int16_t(1200));
        QCOMPARE(shown.events[0].holdTime, uint16_t(100));
        QCOMPARE(shown.events[1].threshold, int16_t(-4000));
        QCOMPARE(shown.events[1].stabilisationPeriod, uint8_t(60));
        // the next configuration first deactivates the channel the board reported
        rig.button("ConfigButton")->setEnabled(true);
        rig.button("ConfigButton")->click();
        QCOMPARE(commandsOf(rig.received(5)), (QStringList{"23", "41", "41", "44", "45"}));

        // an empty report switches sensing off again, without a command
        QVERIFY(rig.board->setReply(CMD_GET_SENSING_CONFIG, 0, hex("00")));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        QVERIFY(!rig.labelled("Sensing")->isChecked());
        QVERIFY(!rig.tab->findChild<SensingWidget*>()->isEnabled());
        QVERIFY(frameOf(rig.tab.get(), "Stabilization: ")->isVisibleTo(rig.tab.get()));
    }

    // A tab whose widgets wait for its first show reacts to the board's reports as soon as they
    // come, as a tab built at once does, and shows them when first shown.
    void reportsReachATabNeverShown()
    {
        BasicTabRig rig;
        // NotShown defers building the widgets, so hasContent stays false until the first show.
        QVERIFY(rig.open(qvr4120, 0, BasicTabRig::NotShown));
        QVERIFY(!rig.tab->hasContent());
        QVERIFY(rig.board->setReply(CMD_GET_WAVEFORM_CONFIG, 0, storedWaveform(storedWaveformTail)));
        QVERIFY(rig.board->setReply(CMD_GET_TRIGGER, 0, hex("010101")));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        // Even with no widgets built, the trigger report makes the tab re-send the configuration
        // and arm the trigger.
        QCOMPARE(commandsOf(rig.received(5)), (loadRequests + QStringList{"41", "22"}));
        QVERIFY(!rig.tab->hasContent());

        rig.tab->show();
        // Polled, because the content may not exist yet right after show() returns.
        QTRY_VERIFY(rig.tab->hasContent());
        QCOMPARE(rig.shown("Vmax: "), QString("30.00"));
        QCOMPARE(rig.shown("Cycles: "), QString("5"));
        QVERIFY(rig.labelled("CH1")->isChecked());
        QVERIFY(rig.labelled("GPIO Interrupt (IO 0)")->isChecked());
        QTRY_VERIFY(rig.labelled("GPIO Interrupt (IO 0)")->isVisible());
        QVERIFY(!rig.button("ConfigButton")->isEnabled());
        // Building the widgets from the stored reports sends nothing to the board.
        QVERIFY(rig.received(0).isEmpty());
    }

    void sensingReportClearsAnArmedTrigger()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        rig.labelled("GPIO Interrupt (IO 0)")->click();
        QCOMPARE(commandsOf(rig.received(2)), (QStringList{"41", "22"}));
        QVERIFY(rig.board->setReply(CMD_GET_SENSING_CONFIG, 0, storedSensing()));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        // Nine lines: the three load requests, the five commands that switch to sensing, then a
        // "22". After these the trigger shows unarmed.
        QCOMPARE(commandsOf(rig.received(9)), (loadRequests + QStringList{"23", "41", "41", "44", "45", "22"}));
        QVERIFY(!rig.labelled("GPIO Interrupt (IO 0)")->isChecked());
        QVERIFY(rig.labelled("Sensing")->isChecked());
    }

    void badRepliesChangeNothing_data()
    {
        // Each row's reply is either malformed, announces more than it carries, or repeats the
        // baseline (the "disarmed, as shown" and "no block" rows). Every row must leave the tab
        // exactly as it was.
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("waveform: one byte too many") << int(CMD_GET_WAVEFORM_CONFIG) << storedWaveform(storedWaveformTail) + hex("00");
        QTest::newRow("waveform: cut short") << int(CMD_GET_WAVEFORM_CONFIG) << storedWaveform(storedWaveformTail).chopped(3);
        QTest::newRow("waveform: nothing stored") << int(CMD_GET_WAVEFORM_CONFIG) << hex("00000001");
        QTest::newRow("waveform: garbage") << int(CMD_GET_WAVEFORM_CONFIG) << hex("FFFFFFFFFFFFFFFFFF");
        // Names 255 segments, but only two bytes follow.
        QTest::newRow("waveform: 255 segments announced") << int(CMD_GET_WAVEFORM_CONFIG) << storedWaveform("00 06 00 FF 0000");
        QTest::newRow("trigger: nothing stored") << int(CMD_GET_TRIGGER) << hex("000102");
        QTest::newRow("trigger: empty") << int(CMD_GET_TRIGGER) << QByteArray();
        QTest::newRow("trigger: disarmed, as shown") << int(CMD_GET_TRIGGER) << hex("0100");
        QTest::newRow("sensing: shorter than a block") << int(CMD_GET_SENSING_CONFIG) << hex("0101");
        QTest::newRow("sensing: more events than bytes") << int(CMD_GET_SENSING_CONFIG) << hex("010100FF 0064");
        QTest::newRow("sensing: no block") << int(CMD_GET_SENSING_CONFIG) << hex("00");
    }
    void badRepliesChangeNothing()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        // first the board's report of an empty slot, then the bad reply
        QVERIFY(rig.board->setReply(CMD_GET_TRIGGER, 0, hex("0100")));
        QVERIFY(rig.board->setReply(CMD_GET_SENSING_CONFIG, 0, hex("00")));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        const QStringList before = snapshot(*rig.tab);
        // Only this command's reply is set anew. The other two keep the baseline set above.
        QVERIFY(rig.board->setReply(command, 0, payload));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        // Only the three requests may go out: a rejected reply must not make the tab re-send
        // anything.
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        QCOMPARE(snapshot(*rig.tab), before);
    }

    // Event bytes the protocol does not name read as press, threshold and constant.
    void unknownEventBytesAreReadAsTheFirstKind()
    {
        BasicTabRig rig;
        QVERIFY(rig.open(qvr4120, 0));
        QVERIFY(rig.board->setReply(CMD_GET_SENSING_CONFIG, 0,
                                    hex("01 000009" "0064 04B0 07 09 05 0000000A 14") + QByteArray(8 * 12, '\x07')));
        rig.tab->loadConfig();
        QVERIFY(rig.awaitReplies(3));
        QCOMPARE(commandsOf(rig.received(3)), loadRequests);
        const Sensing::Config shown = rig.tab->findChild<SensingWidget*>()->getConfig();
        QCOMPARE(shown.events.size(), 2); // nine reported, two forms
        QCOMPARE(shown.events[0].event, Sensing::Press);
        QCOMPARE(shown.events[0].threshold, int16_t(1200));
    }
};

QTEST_MAIN(TestBasicTabReadback)
#include "tst_basictab_readback.moc"
