/*
 * Runs GpioChannelTester and TimerController against a simulated board, through a communication
 * stack that is opened fresh for each test. The tester tests check the two frames that execute()
 * sends, and that a wave-done event wakes the owner once, only after execute(), and never after
 * the tester is gone. waveDone() sends such an event and waits for it to be handled. The timer
 * tests check restarting, a zero time and stopping.
 */
#include "gpio/GpioChannelTester.h"
#include "gpio/TimerController.h"

#include "BoardLink.h"
#include "CmdNames.h"
#include "playback/PlaybackController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Counts how often the tester calls back its owner.
struct CountingOwner : IListenerCallback {
    void dataReceived() override { ++wakes; }
    int wakes = 0;
};

constexpr unsigned char slot = 0;
constexpr unsigned char gpio2 = 0x04;

} // namespace

class GpioTesterTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void executePlaysTheWaveform();
    void waveDoneWakesTheOwnerOnce();
    void lateEventOfThePreviousTestIsNotTaken();
    void deletedTesterHearsNothing();
    void timerFiresOnceAfterTheLastStart();
    void timerZeroAndStop();

private:
    std::unique_ptr<MfgTest::GpioChannelTester> tester(PlaybackController& playback, CountingOwner& owner)
    {
        // Every test builds the same tester on gpio2, so all of them expect the same waveform.
        return std::make_unique<MfgTest::GpioChannelTester>(stack.get(), gpio2, &playback, &owner, 150.0f, 50.0f, 5, 0.0f, 4);
    }
    // Sends a wave-done event and lets it arrive (it is answered by the stack at once).
    void waveDone(const QByteArray& payload)
    {
        QVERIFY(board->sendEvent(CMD_WAVE_DONE, payload));
        // The fixed wait lets the stack deliver the event before the caller reads the counts.
        QTest::qWait(300);
    }

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
};

void GpioTesterTest::executePlaysTheWaveform()
{
    PlaybackController playback(*stack, slot);
    CountingOwner owner;
    auto gpio = tester(playback, owner);
    gpio->execute();
    // Waits for exactly two frames: the waveform, then the play command.
    const QList<SimulatedFrame> frames = board->waitFrames(2);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].command, int(CMD_SET_WAVEFORM_WITHOUT_HFEM));
    // slot, waveform slot, mode, one segment: 0 V to 50 V, 150 Hz, 5 cycles; 8 kSa/s, 4 ms, GPIO_2
    QCOMPARE(frames[0].payload, QByteArray::fromHex("00000001" "00001388" "3A98" "00000005" "00000008" "0004" "04"));
    QCOMPARE(frames[1].command, int(CMD_PLAY_WAVE_WITHOUT_HFEM));
    // The play command carries only the slot byte.
    QCOMPARE(frames[1].payload, QByteArray(1, char(slot)));
}

void GpioTesterTest::waveDoneWakesTheOwnerOnce()
{
    PlaybackController playback(*stack, slot);
    CountingOwner owner;
    auto gpio = tester(playback, owner);
    gpio->execute();
    waveDone(QByteArray::fromHex("0105"));
    QCOMPARE(owner.wakes, 1);
    QVERIFY(gpio->getState().done);
    // The second payload byte becomes the state: 0105 gives 5.
    QCOMPARE(gpio->getState().state, std::uint8_t(5));
    // A second event after done neither wakes the owner nor changes the state, which stays 5.
    waveDone(QByteArray::fromHex("0104"));
    QCOMPARE(owner.wakes, 1);
    QCOMPARE(gpio->getState().state, std::uint8_t(5));
}

void GpioTesterTest::lateEventOfThePreviousTestIsNotTaken()
{
    PlaybackController playback(*stack, slot);
    CountingOwner owner;
    auto gpio = tester(playback, owner);
    waveDone(QByteArray::fromHex("0101")); // the test before this one ends late
    // Before execute(), the event is ignored.
    QCOMPARE(owner.wakes, 0);
    gpio->execute();
    waveDone(QByteArray::fromHex("0104"));
    QCOMPARE(owner.wakes, 1);
    // Payload 0104 gives state 4, which equals gpio2.
    QCOMPARE(gpio->getState().state, gpio2);
}

void GpioTesterTest::deletedTesterHearsNothing()
{
    PlaybackController playback(*stack, slot);
    CountingOwner owner;
    auto gpio = tester(playback, owner);
    gpio->execute();
    // The tester is destroyed after it has started, while its event is still to come.
    gpio.reset();
    waveDone(QByteArray::fromHex("0104"));
    QCOMPARE(owner.wakes, 0);
}

void GpioTesterTest::timerFiresOnceAfterTheLastStart()
{
    TimerController timer;
    QSignalSpy fired(&timer, &TimerController::timeout);
    QElapsedTimer clock;
    clock.start();
    // The timer is started at 0 ms and again at 500 ms, 1000 ms each time, so the single timeout
    // comes at about 1500 ms; the bound of 1450 leaves slack.
    timer.startTimer(1000);
    QTest::qWait(500);
    timer.startTimer(1000); // restarts
    QVERIFY(fired.wait(5000));
    QVERIFY2(clock.elapsed() >= 1450, qPrintable(QString::number(clock.elapsed())));
    // The extra wait shows that the first start did not fire as well.
    QTest::qWait(300);
    QCOMPARE(fired.count(), 1);
}

void GpioTesterTest::timerZeroAndStop()
{
    TimerController timer;
    QSignalSpy fired(&timer, &TimerController::timeout);
    // A zero time does not fire.
    timer.startTimer(0);
    QTest::qWait(100);
    QCOMPARE(fired.count(), 0);

    timer.startTimer(300);
    timer.startTimer(0); // neither starts nor stops
    QVERIFY(fired.wait(3000));

    timer.startTimer(300);
    // Stopping cancels the pending 300 ms timeout, so the count stays at the one from before.
    timer.stopTimer();
    QTest::qWait(600);
    QCOMPARE(fired.count(), 1);
}

QTEST_MAIN(GpioTesterTest)
#include "tst_gpiotester.moc"
