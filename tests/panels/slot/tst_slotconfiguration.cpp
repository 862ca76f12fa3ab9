// A slot's reactions to the user and to the board, on its configuration alone: no widget exists,
// and every command the slot sends is recorded where the stack hands it to the line.
#include "ChipTable.h"
#include "CmdNames.h"
#include "StackRecorder.h"
#include "playback/PlaybackController.h"
#include "sensing/SensingController.h"
#include "slot/SlotConfiguration.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

// Chip ids used as keys into icMap(); the rows below show qvr4120 with four channels (mask 0x0F
// reads back as 0 to 3) and qvr2280 with one.
constexpr unsigned short qvr4120 = 0x4114;
constexpr unsigned short qvr2280 = 0x006A;

// One slot on a recorded stack, as the device factory builds it.
struct Slot {
    // Members are built in declaration order, so board exists before both controllers take
    // board.stack, and both controllers exist before configuration takes them; reordering the
    // fields below would hand over objects not yet built.
    explicit Slot(unsigned short chipId = qvr4120, unsigned char index = 0)
        : playback(board.stack, index)
        , sensing(board.stack, index)
        , configuration(playback, sensing, icMap().value(chipId))
    {
    }

    // The sensing set-up the board reports for `channels`, from the chip's default profile.
    QMap<int, Sensing::Config> sensingOn(const QList<int>& channels) const
    {
        // Reads the chip attributes back from the configuration, so this only works on a
        // constructed Slot.
        const Device::Attributes& chip = configuration.attributes();
        QMap<int, Sensing::Config> configs;
        for (int channel : channels) {
            Sensing::Config config;
            config.index = static_cast<uint8_t>(channel);
            // Every channel is reported in autonomous mode with the chip's default piezo profile,
            // the shape a board report would carry.
            config.mode = Sensing::AutonomousSensing;
            config.events = chip.piezoSensingProfiles.value(chip.defaultPiezo);
            // QMap::insert replaces, so a channel listed twice yields one entry.
            configs.insert(channel, config);
        }
        return configs;
    }

    // Records every command at the stack; take() and takeCommands() drain it, which lets a test
    // drop the commands its setup sent.
    StackRecorder board;
    PlaybackController playback;
    SensingController sensing;
    SlotConfiguration configuration;
};

using Step = std::function<void(Slot&)>;

// Steps are closures over a Slot, so a data row can carry its setup and action as values; each
// builder captures its arguments by value, so the row still holds them when it runs. This one
// ticks GPIO through the trigger model, with no widget.
Step tickGpio(bool on)
{
    return [on](Slot& slot) { slot.configuration.triggers().setGpioChecked(on); };
}

// Ticks or unticks the sensing choice through the trigger model.
Step tickSensing(bool on)
{
    return [on](Slot& slot) { slot.configuration.triggers().setSensingChecked(on); };
}

// Visits every channel button and checks only those whose index is in `channels`; indexes at or
// past channelButtonCount() are never reached, so {1, 3} on four buttons leaves 0 and 2 unchecked.
Step chooseChannels(QList<int> channels)
{
    return [channels](Slot& slot) {
        for (int index = 0; index < slot.configuration.triggers().channelButtonCount(); ++index)
            slot.configuration.triggers().setChannelChecked(index, channels.contains(index));
    };
}

// Emits the playback controller's trigger report as if the board had answered; the second argument
// is 1 in every row.
Step triggerReported(bool armed)
{
    return [armed](Slot& slot) { emit slot.playback.receivedTriggerGpioConfig(armed, 1); };
}

// The report is built by sensingOn, so each channel carries the chip's default profile; an empty
// list reports no sensing at all.
Step sensingReported(QList<int> channels)
{
    return [channels](Slot& slot) { emit slot.sensing.receivedSensingConfig(slot.sensingOn(channels)); };
}

// Emits the sync report; the rows combine its two flags into master, slave and leaving sync.
Step syncReported(bool inSync, bool isMaster)
{
    return [inSync, isMaster](Slot& slot) { emit slot.playback.isInSync(inSync, isMaster); };
}

// Writes an entry's text as a user would, valid or not.
Step waveformEntry(Waveform::Entries::Entry entry, QString text)
{
    return [entry, text](Slot& slot) { slot.configuration.waveform().setText(entry, text); };
}

// Runs first, then second, on the same slot, so one row's setup can enter and then leave sync.
Step both(Step first, Step second)
{
    return [first, second](Slot& slot) {
        first(slot);
        second(slot);
    };
}

// Setup for rows that start from a freshly built slot.
const Step nothing = [](Slot&) {};

} // namespace

// Lets QTest::addColumn<Step> and QFETCH store std::function values in the rows.
Q_DECLARE_METATYPE(Step)

class TestSlotConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The C locale makes number texts such as "30.00" compare the same on any machine.
        QLocale::setDefault(QLocale::c());
        // Registered by name so signals declared with uint32_t can be queued or spied.
        qRegisterMetaType<uint32_t>("uint32_t");
    }

    // What reaches the board, by command, for an action on a slot in a given state. The setup's
    // own commands are not counted.
    void reactions_data()
    {
        QTest::addColumn<Step>("setup");
        QTest::addColumn<Step>("action");
        QTest::addColumn<QList<int>>("commands");

        // Copies as int so the expected ids fit a QList<int> and the rows stay short.
        const int deactivate = CMD_DEACTIVATE_SENSING;
        const int waveform = CMD_SET_WAVEFORM;
        const int trigger = CMD_ENABLE_TRIGGER;
        const int sensingConfig = CMD_SET_SENSING_CONFIG;
        const int feedback = CMD_SET_SENSING_FEEDBACK;

        // From a fresh slot, ticking GPIO sends the waveform and then enables the trigger.
        QTest::newRow("GPIO ticked") << nothing << tickGpio(true) << QList<int>{waveform, trigger};
        QTest::newRow("GPIO ticked while sensing") << tickSensing(true) << tickGpio(true)
                                                   << QList<int>{deactivate, waveform, deactivate, waveform, trigger};
        QTest::newRow("sensing ticked while GPIO")
            << tickGpio(true) << tickSensing(true)
            << QList<int>{deactivate, waveform, waveform, sensingConfig, feedback, trigger, deactivate, waveform,
                          waveform, sensingConfig, feedback};
        QTest::newRow("sensing on two channels")
            << chooseChannels({1, 3}) << tickSensing(true)
            << QList<int>{waveform, waveform, sensingConfig, feedback, sensingConfig, feedback};
        // Cycles "0" is an invalid entry, and then ticking sensing sends nothing at all.
        QTest::newRow("sensing with an invalid waveform entry")
            << waveformEntry(Waveform::Entries::Cycles, "0") << tickSensing(true) << QList<int>{};

        // A reported armed trigger on an unarmed slot sends the same commands as ticking GPIO.
        QTest::newRow("armed trigger reported") << nothing << triggerReported(true) << QList<int>{waveform, trigger};
        // A report that matches the state already chosen sends nothing.
        QTest::newRow("armed trigger reported, already armed") << tickGpio(true) << triggerReported(true) << QList<int>{};
        QTest::newRow("disarmed trigger reported while armed")
            << tickGpio(true) << triggerReported(false) << QList<int>{deactivate, waveform, trigger};
        // On an idle slot a sensing report only updates what the slot shows.
        QTest::newRow("sensing reported") << nothing << sensingReported({0, 2}) << QList<int>{};
        QTest::newRow("sensing reported while GPIO armed")
            << tickGpio(true) << sensingReported({1, 2})
            << QList<int>{deactivate, deactivate, waveform, waveform, sensingConfig, feedback, trigger};
        // An empty sensing report while sensing is ticked sends nothing.
        QTest::newRow("no sensing reported while sensing") << tickSensing(true) << sensingReported({}) << QList<int>{};

        // Entering sync with sensing on deactivates sensing and resends the waveform, whether
        // master or slave.
        QTest::newRow("sync, master with sensing")
            << tickSensing(true) << syncReported(true, true) << QList<int>{deactivate, waveform};
        QTest::newRow("sync, slave with sensing")
            << tickSensing(true) << syncReported(true, false) << QList<int>{deactivate, waveform};
        QTest::newRow("sync, master without sensing") << nothing << syncReported(true, true) << QList<int>{};
        // A slave in sync answers a sensing report by deactivating it again.
        QTest::newRow("sensing reported during sync")
            << syncReported(true, false) << sensingReported({0, 2}) << QList<int>{deactivate, deactivate, waveform};
        // Once the master has left sync, the same report is accepted with no command.
        QTest::newRow("sensing reported after desync")
            << both(syncReported(true, true), syncReported(false, true)) << sensingReported({0, 2}) << QList<int>{};
        // Leaving sync as a slave resends the waveform; a master sends nothing, and an invalid
        // entry blocks the resend.
        QTest::newRow("desync, slave") << syncReported(true, false) << syncReported(false, false) << QList<int>{waveform};
        QTest::newRow("desync, master") << syncReported(true, true) << syncReported(false, true) << QList<int>{};
        QTest::newRow("desync, slave with an invalid entry")
            << both(syncReported(true, false), waveformEntry(Waveform::Entries::VMax, ""))
            << syncReported(false, false) << QList<int>{};

        // Loading asks the board for the waveform, the trigger and the sensing set-up, in that
        // order.
        QTest::newRow("load") << nothing << Step([](Slot& slot) { slot.configuration.loadConfig(); })
                              << QList<int>{CMD_GET_WAVEFORM_CONFIG, CMD_GET_TRIGGER, CMD_GET_SENSING_CONFIG};
        QTest::newRow("play") << nothing << Step([](Slot& slot) { slot.configuration.triggers().pressPlay(); })
                              << QList<int>{waveform, CMD_PLAY_WAVE};
        // Play is refused while sensing is ticked.
        QTest::newRow("play while sensing") << tickSensing(true)
                                            << Step([](Slot& slot) { slot.configuration.triggers().pressPlay(); })
                                            << QList<int>{};
        QTest::newRow("sleep") << nothing << Step([](Slot& slot) { slot.configuration.enableSleep(); })
                               << QList<int>{CMD_SLEEP};
    }
    void reactions()
    {
        // Each row's setup runs first, then take() discards what it sent, so only the action's
        // commands are compared.
        QFETCH(Step, setup);
        QFETCH(Step, action);
        QFETCH(QList<int>, commands);
        Slot slot;
        QVERIFY(slot.board.isReady());
        setup(slot);
        slot.board.take();
        action(slot);
        QCOMPARE(slot.board.takeCommands(), commands);
        // Proves that the whole reaction ran without creating a single widget.
        QVERIFY(QApplication::allWidgets().isEmpty());
    }

    // What a report leaves the slot showing, for a tab opened later.
    void reportsUpdateTheConfiguration()
    {
        Slot slot;
        SlotConfiguration& configuration = slot.configuration;
        // Starts from the chip's default waveform, so only the three changed fields differ.
        Waveform::Config stored = configuration.attributes().defaultWaveform;
        stored.segments.front().vmax = 30.0f;
        stored.segments.front().cycles = 5;
        // Bits 1 and 2 set, read back below as channels {1, 2}.
        stored.activeChannelMask = 0x06;
        // The first argument of receivedWaveformConfig is empty in every use in this document.
        emit slot.playback.receivedWaveformConfig({}, stored);
        QCOMPARE(configuration.waveform().text(Waveform::Entries::VMax), QString("30.00"));
        QCOMPARE(configuration.waveform().text(Waveform::Entries::Cycles), QString("5"));
        QCOMPARE(configuration.triggers().getConfig().channels, (QList<int>{1, 2}));
        // A report does not count as an edit, so sending stays disabled.
        QVERIFY(!configuration.triggers().sendConfigEnabled());

        // A sensing report on 0 and 3 ticks sensing, disables play, enables the sensing panel,
        // hides stabilization and replaces the chosen channels.
        emit slot.sensing.receivedSensingConfig(slot.sensingOn({0, 3}));
        QVERIFY(configuration.triggers().sensingChecked());
        QVERIFY(!configuration.triggers().playEnabled());
        QVERIFY(configuration.sensing().panelEnabled());
        QVERIFY(!configuration.waveform().stabilizationShown());
        QCOMPARE(configuration.activeChannels(), (QList<int>{0, 3}));
        QCOMPARE(configuration.triggers().getConfig().channels, (QList<int>{0, 3}));

        // An empty report reverses all of that except the active channels, which keep {0, 3}.
        emit slot.sensing.receivedSensingConfig({});
        QVERIFY(!configuration.triggers().sensingChecked());
        QVERIFY(!configuration.sensing().panelEnabled());
        QVERIFY(configuration.waveform().stabilizationShown());
        QCOMPARE(configuration.activeChannels(), (QList<int>{0, 3}));
        // No report makes the slot send anything.
        QVERIFY(slot.board.takeCommands().isEmpty());
    }

    // The channels of a stored waveform's mask are shown chosen, and the next configuration sent
    // stores the same mask: no channel the board plays on is dropped, the last one included.
    void storedChannelMaskIsReadBack_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<int>("storedMask");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<int>("sentMask");
        QTest::newRow("QVR4120, CH1 and CH2") << int(qvr4120) << 0x06 << QList<int>{1, 2} << 0x06;
        QTest::newRow("QVR4120, CH3 alone") << int(qvr4120) << 0x08 << QList<int>{3} << 0x08;
        QTest::newRow("QVR4120, every channel") << int(qvr4120) << 0x0F << QList<int>{0, 1, 2, 3} << 0x0F;
        // 0xF5 has bits 0, 2 and 4 to 7 set; only bits below the four channels are kept, giving
        // {0, 2} and a sent mask of 0x05.
        QTest::newRow("QVR4120, bits past CH3") << int(qvr4120) << 0xF5 << QList<int>{0, 2} << 0x05;
        QTest::newRow("QVR4120, no channel") << int(qvr4120) << 0x00 << QList<int>{} << 0x00;
        // A one-channel chip shows channel 0 and sends 0x01 whatever mask was stored.
        QTest::newRow("QVR2280, one channel whatever the mask") << int(qvr2280) << 0x08 << QList<int>{0} << 0x01;
    }
    void storedChannelMaskIsReadBack()
    {
        QFETCH(int, chipId);
        QFETCH(int, storedMask);
        QFETCH(QList<int>, channels);
        QFETCH(int, sentMask);
        Slot slot(static_cast<unsigned short>(chipId));
        Waveform::Config stored = slot.configuration.attributes().defaultWaveform;
        stored.activeChannelMask = static_cast<uint8_t>(storedMask);
        emit slot.playback.receivedWaveformConfig({}, stored);
        QCOMPARE(slot.configuration.triggers().getConfig().channels, channels);
        slot.board.take();
        // Sending the configuration produces exactly one command, whose last payload byte is the
        // channel mask.
        slot.configuration.triggers().pressSendConfig();
        const QList<StackRecorder::Sent> sent = slot.board.take();
        QCOMPARE(sent.size(), 1);
        // The byte goes through quint8 so a value above 0x7F compares as unsigned.
        QCOMPARE(int(quint8(sent.first().payload.back())), sentMask);
    }

    // A slave of synchronised playback takes no input until it leaves it; a master always does.
    void syncDecidesWhetherTheSlotTakesInput()
    {
        Slot slot;
        // Counts the takesInputChanged signals; the first sync as master emits none, because the
        // slot still takes input.
        QSignalSpy changes(&slot.configuration, &SlotConfiguration::takesInputChanged);
        emit slot.playback.isInSync(true, true);
        QVERIFY(slot.configuration.takesInput());
        // A master keeps taking input but cannot choose sensing while in sync.
        QVERIFY(!slot.configuration.triggers().sensingEnabled());
        emit slot.playback.isInSync(true, false);
        QVERIFY(!slot.configuration.takesInput());
        emit slot.playback.isInSync(false, false);
        QVERIFY(slot.configuration.takesInput());
        QVERIFY(slot.configuration.triggers().sensingEnabled());
        // Two changes: false on becoming a slave, true on leaving sync.
        QCOMPARE(changes.size(), 2);
    }

    // The stored waveform goes in mode 2 where the chip cannot play mode 0, and with the mask of
    // the chosen channels.
    void waveformModeAndMask_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        QTest::newRow("QVR4120, CH1 and CH3") << int(qvr4120) << QList<int>{1, 3} << 0 << 0x0A;
        QTest::newRow("QVR4120, no channel") << int(qvr4120) << QList<int>{} << 0 << 0x00;
        // qvr2280 goes in mode 2, and its mask is 0x01 even with no channel chosen.
        QTest::newRow("QVR2280") << int(qvr2280) << QList<int>{} << 2 << 0x01;
    }
    void waveformModeAndMask()
    {
        QFETCH(int, chipId);
        QFETCH(QList<int>, channels);
        QFETCH(int, mode);
        QFETCH(int, mask);
        // Slot index 2, which the payload below holds as "PlaybackController-2".
        Slot slot(static_cast<unsigned short>(chipId), 2);
        chooseChannels(channels)(slot);
        slot.board.take();
        slot.configuration.triggers().pressSendConfig();
        const QList<StackRecorder::Sent> sent = slot.board.take();
        QCOMPARE(sent.size(), 1);
        const QByteArray& payload = sent.first().payload;
        // Offset of the byte after the two names, each counted with two bytes before it: 2 + 20 +
        // 2 + 7 = 31, so the mode is payload[31].
        const int names = 2 + QByteArray("PlaybackController-2").size() + 2 + QByteArray("default").size();
        QCOMPARE(int(quint8(payload.at(names))), mode);
        QCOMPARE(int(quint8(payload.back())), mask);
    }
};

QTEST_MAIN(TestSlotConfiguration)
#include "tst_slotconfiguration.moc"
