/*
 * Tests the Engineering tab, which is built over a playback controller and a broadcast controller
 * for slot 1 on a simulated board link. Each test builds the tab for one chip id and clicks or
 * ticks its controls by caption. framesOf then collects every frame the board receives for that
 * action, and the tests compare the command sequence and decode payloads with storedWaveform. init
 * opens the link for each test, and cleanup deletes the tab before the controllers it refers to,
 * then closes the link.
 */
#include "BoardLink.h"
#include "ChipTable.h"
#include "CmdNames.h"
#include "WidgetFinder.h"
#include "WidgetShot.h"
#include "broadcast/BroadcastController.h"
#include "engineering/Engineering.h"
#include "playback/PlaybackController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Both controllers serve this slot. It appears as the first byte of broadcast payloads, near the
// end of Set-Waveform payloads and in the client id PlaybackController-1.
constexpr unsigned char slot = 1;
// Chip ids used as keys into icMap(); the tab's controls and register maps follow the chip.
constexpr unsigned short qvr2280 = 0x006A;
constexpr unsigned short qvr4120 = 0x4114;
constexpr unsigned short qvr7350 = 0x0031;

// The fields of a Set-Waveform payload this tab decides: after the client id and feedback name
// (each a 16-bit length and its bytes) come mode, stabilisation, a constant and the sampling
// rate; the payload ends with the slot and the channel mask.
struct StoredWaveform {
    // The defaults stay in place when the payload is too short to decode.
    int mode = -1;
    unsigned int samplingRate = 0;
    QByteArray feedback;
    int slot = -1;
    int mask = -1;
};

// Each name is a big-endian 16-bit length followed by its bytes. With names of 2 and 7 bytes, the
// mode sits at 4 + 9 = 13, and the sampling rate starts 1 + 2 + 4 bytes after that, read as four
// big-endian bytes.
StoredWaveform storedWaveform(const QByteArray& payload)
{
    StoredWaveform stored;
    int at = 0;
    QByteArray names[2];
    for (QByteArray& name : names) {
        if (payload.size() < at + 2)
            return stored;
        const int length = uint8_t(payload[at]) << 8 | uint8_t(payload[at + 1]);
        name = payload.mid(at + 2, length);
        at += 2 + length;
    }
    // Needs mode, stabilisation, constant and rate (1 + 2 + 4 + 4 = 11 bytes) plus the trailing
    // slot and mask.
    if (payload.size() < at + 11 + 2)
        return stored;
    stored.feedback = names[1];
    stored.mode = uint8_t(payload[at]);
    at += 1 + 2 + 4;
    for (int i = 0; i < 4; ++i)
        stored.samplingRate = stored.samplingRate << 8 | uint8_t(payload[at + i]);
    stored.slot = uint8_t(payload[payload.size() - 2]);
    stored.mask = uint8_t(payload[payload.size() - 1]);
    return stored;
}

QList<int> commandsOf(const QList<SimulatedFrame>& frames)
{
    QList<int> commands;
    for (const SimulatedFrame& frame : frames)
        commands << frame.command;
    return commands;
}

} // namespace

class TestEngineering : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    std::unique_ptr<PlaybackController> playback;
    std::unique_ptr<BroadcastController> broadcast;
    std::unique_ptr<Tabs::Engineering> tab;

    // The controllers are made before the tab because the tab takes references to them.
    void build(unsigned short chipId)
    {
        playback = std::make_unique<PlaybackController>(*stack, slot);
        broadcast = std::make_unique<BroadcastController>(*stack, slot);
        tab = std::make_unique<Tabs::Engineering>(*playback, *broadcast, icMap().value(chipId));
    }

    // Every frame the board has received for one action (the action's commands all go out at once).
    QList<SimulatedFrame> framesOf(const std::function<void()>& action, int expected)
    {
        // Clearing first keeps frames from earlier actions out of the result.
        board->clearFrames();
        action();
        // Waits up to 3000 ms for the expected count, then 150 ms more so that any extra frame
        // also lands in the result and fails the comparison.
        board->waitFrames(expected, 3000);
        QTest::qWait(150);
        return board->frames();
    }

    QPushButton* button(const QString& text) { return buttonOf<QPushButton>(tab.get(), text); }
    QCheckBox* checkBox(const QString& text) { return buttonOf<QCheckBox>(tab.get(), text); }

    // Ticks Enable BC and sets both texts with setText, not key by key.
    void setBroadcast(const QString& address, const QString& rate)
    {
        checkBox("Enable BC")->setChecked(true);
        auto* addressEdit = entryOf<QLineEdit>(tab.get(), "Address");
        auto* rateEdit = entryOf<QLineEdit>(tab.get(), "Broadcast rate");
        addressEdit->setText(address);
        rateEdit->setText(rate);
    }

private slots:
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup()
    {
        // The tab goes first because it holds references to both controllers, and the controllers
        // go before the link they send on.
        tab.reset();
        broadcast.reset();
        playback.reset();
        closeBoardLink(board, stack);
    }

    // Building alone must send nothing to the board; the 200 ms wait gives any stray frame time to
    // arrive.
    void construction()
    {
        build(qvr4120);
        QCOMPARE(tab->title, QString("Engineering"));
        QCheckBox* sensing = checkBox("Sensing");
        QVERIFY(sensing && !sensing->isChecked() && !sensing->isEnabled());
        QVERIFY(button("Stop") && !button("Stop")->isEnabled());
        QVERIFY(entryOf<QComboBox>(tab.get(), "Sampling Rate: "));
        QVERIFY(checkBox("Fifo Mode "));
        QVERIFY(entryOf<QLineEdit>(tab.get(), "Address"));
        QTest::qWait(200);
        QVERIFY(board->frames().isEmpty());
    }

    // The mask has one bit per channel and CH0 starts selected, so clicks toggle channels on and
    // off. Adding CH2 gives 0x05, and clicking CH0 off and CH3 on gives 0x08.
    void sendConfiguration_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<int>("mask");
        QTest::newRow("QVR2280") << int(qvr2280) << QStringList{} << 0x01;
        QTest::newRow("QVR7350") << int(qvr7350) << QStringList{} << 0x01;
        QTest::newRow("QVR4120, CH0") << int(qvr4120) << QStringList{} << 0x01;
        QTest::newRow("QVR4120, CH0 and CH2") << int(qvr4120) << QStringList{"CH2"} << 0x05;
        QTest::newRow("QVR4120, CH3 alone") << int(qvr4120) << QStringList{"CH0", "CH3"} << 0x08;
    }

    // The editor's own sampling rate is not sent, and FIFO mode is sent as it is ticked.
    void sendConfiguration()
    {
        QFETCH(int, chip);
        QFETCH(QStringList, channels);
        QFETCH(int, mask);
        build(static_cast<unsigned short>(chip));
        for (const QString& channel : channels)
            button(channel)->click();
        entryOf<QComboBox>(tab.get(), "Sampling Rate: ")->setCurrentText("256");
        checkBox("Fifo Mode ")->setChecked(true);
        // The chip's last register serves as the broadcast address and is typed in hexadecimal.
        const Register::Meta& reg = icMap().value(static_cast<unsigned short>(chip)).registerMap.last();
        setBroadcast(QString::number(reg.address, 16), "100");
        QVERIFY(button("Send configuration")->isEnabled());

        const QList<SimulatedFrame> frames = framesOf([&] { button("Send configuration")->click(); }, 2);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_BROADCAST}));
        const StoredWaveform stored = storedWaveform(frames[0].payload);
        QCOMPARE(stored.feedback, QByteArray("default"));
        // With FIFO ticked the stored mode is 2, and after unticking it is 0.
        QCOMPARE(stored.mode, 2);
        QCOMPARE(stored.samplingRate, 8u);
        QCOMPARE(stored.slot, int(slot));
        QCOMPARE(stored.mask, mask);
        // Slot 01, enable 01, the register byte and a rate of 100 as 00000064.
        QByteArray broadcastPayload = QByteArray::fromHex("0101") + char(reg.address) + QByteArray::fromHex("00000064");
        QCOMPARE(frames[1].payload, broadcastPayload);
        // The trigger panel disables the button when it is released; the tab does not enable it again.
        QVERIFY(!button("Send configuration")->isEnabled());

        checkBox("Fifo Mode ")->setChecked(false);
        // Play sends the waveform and the broadcast again, then Play-Wave with the slot as its
        // only byte.
        const QList<SimulatedFrame> again = framesOf([&] { button("Play")->click(); }, 3);
        QCOMPARE(commandsOf(again), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_BROADCAST, CMD_PLAY_WAVE}));
        QCOMPARE(storedWaveform(again[0].payload).mode, 0);
        QCOMPARE(again[2].payload, QByteArray(1, char(slot)));
    }

    // A Vmin of 500 makes the editor invalid, so its waveform is withheld and only the broadcast
    // goes out. The expected payload has slot 1, enable on, address 0 and rate 20 as 00000014.
    void invalidEditorSendsOnlyTheBroadcast()
    {
        build(qvr4120);
        entryOf<QLineEdit>(tab.get(), "Vmin: ")->setText("500");
        setBroadcast("0", "20");
        QVERIFY(button("Send configuration")->isEnabled());
        QList<SimulatedFrame> frames = framesOf([&] { button("Send configuration")->click(); }, 1);
        QCOMPARE(commandsOf(frames), QList<int>{CMD_PLAY_BROADCAST});
        QCOMPARE(frames[0].payload, QByteArray::fromHex("01010000000014"));
        QVERIFY(paintedInvalid(frameOf(tab.get(), "Vmin: ")));

        frames = framesOf([&] { button("Play")->click(); }, 1);
        QCOMPARE(commandsOf(frames), QList<int>{CMD_PLAY_BROADCAST});
    }

    // With broadcasting never ticked, Play sends no broadcast frame at all.
    void broadcastNotSentUntilValid()
    {
        build(qvr4120);
        QList<SimulatedFrame> frames = framesOf([&] { button("Play")->click(); }, 2);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_WAVE}));

        // An empty rate would ask the board for a period of 0 ms.
        setBroadcast("0", "");
        frames = framesOf([&] { button("Play")->click(); }, 2);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_WAVE}));

        // Switched off with the rate still empty: the board is told all the same, or its broadcast
        // could not be stopped.
        checkBox("Enable BC")->setChecked(false);
        frames = framesOf([&] { button("Play")->click(); }, 3);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_BROADCAST, CMD_PLAY_WAVE}));
        // Slot 01, off, address 00, rate 0.
        QCOMPARE(frames[1].payload, QByteArray::fromHex("01000000000000"));

        // Switched off again: the board is told, with the last address and rate.
        checkBox("Enable BC")->setChecked(true);
        entryOf<QLineEdit>(tab.get(), "Broadcast rate")->setText("5");
        checkBox("Enable BC")->setChecked(false);
        frames = framesOf([&] { button("Play")->click(); }, 3);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_PLAY_BROADCAST, CMD_PLAY_WAVE}));
        // The rate of 5 typed before unticking is still sent with the off command.
        QCOMPARE(frames[1].payload, QByteArray::fromHex("01000000000005"));
    }

    // Chip 0x006A shows a GPIO box. Each toggle stores the waveform and then sends Enable-Trigger,
    // whose payload names the client and feedback and ends with the slot byte and the on or off
    // byte.
    void gpioInterrupt()
    {
        build(qvr2280);
        QCheckBox* gpio = checkBox("GPIO Interrupt (IO 1)");
        QVERIFY(gpio);
        for (const bool on : {true, false}) {
            const QList<SimulatedFrame> frames = framesOf([&] { gpio->setChecked(on); }, 2);
            QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_WAVEFORM, CMD_ENABLE_TRIGGER}));
            const QByteArray trigger = frames[1].payload;
            QVERIFY(trigger.contains("PlaybackController-1"));
            QVERIFY(trigger.contains("default"));
            QCOMPARE(trigger.right(2), QByteArray::fromHex(on ? "0101" : "0100"));
        }
    }

    // Polling starts ticked, so the first click sends 00 and the second 01. Neither click enables
    // Send configuration.
    void statusPolling()
    {
        build(qvr4120);
        QCheckBox* polling = checkBox("IC Status Polling");
        QList<SimulatedFrame> frames = framesOf([&] { polling->click(); }, 1);
        QCOMPARE(commandsOf(frames), QList<int>{CMD_IC_STATUS_POLLING});
        QCOMPARE(frames[0].payload, QByteArray::fromHex("00"));
        frames = framesOf([&] { polling->click(); }, 1);
        QCOMPARE(frames[0].payload, QByteArray::fromHex("01"));
        QVERIFY(button("Send configuration")->isEnabled() == false);
    }

    // Each pass builds a new tab at a fixed size and deletes it after saving, so the next chip
    // starts fresh.
    void screenshot()
    {
        useProgramStyleSheetForShots();
        for (const unsigned short chip : {qvr4120, qvr2280}) {
            build(chip);
            tab->resize(1100, 620);
            tab->show();
            QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
            setBroadcast("1", "100");
            saveWidgetShot(*tab, chip == qvr4120 ? "engineering-tab-qvr4120" : "engineering-tab-qvr2280");
            tab.reset();
        }
    }
};

// Creates the application object that the tab needs and runs every private slot as a test, with
// init and cleanup around each.
QTEST_MAIN(TestEngineering)
#include "tst_engineering.moc"
