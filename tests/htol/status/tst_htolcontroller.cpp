/*
 * Drives HtolController against a simulated board and checks the frames that reach it. Each test
 * opens the link in init and clears the frames that opening produced, so it sees only its own
 * requests; cleanup closes the link. requestsOf keeps only the frames whose flags have bit 0
 * clear.
 */
#include "BoardLink.h"
#include "CmdNames.h"
#include "HtolTestMain.h"
#include "status/HtolController.h"

#include <QtTest>

namespace {

// The program's requests as the board received them (its answers to events left out).
QList<SimulatedFrame> requestsOf(const QList<SimulatedFrame>& frames)
{
    QList<SimulatedFrame> requests;
    // A frame with bit 0 of its flags set is dropped; the rest keep their order.
    for (const SimulatedFrame& frame : frames)
        if ((frame.flags & 1) == 0)
            requests << frame;
    return requests;
}

} // namespace

class TestHtolController : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

private slots:
    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        QVERIFY(board->clearFrames());
    }
    void cleanup() { closeBoardLink(board, stack); }

    void commandsOnTheWire_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        // Start and stop share one command and differ only in the payload byte. sendReset and
        // reset both send the reset command with no payload.
        QTest::newRow("start") << 0 << int(CMD_HTOL_START) << QByteArray::fromHex("01");
        QTest::newRow("stop") << 1 << int(CMD_HTOL_START) << QByteArray::fromHex("00");
        QTest::newRow("sendReset") << 2 << int(CMD_HTOL_RESET) << QByteArray();
        QTest::newRow("reset") << 3 << int(CMD_HTOL_RESET) << QByteArray();
    }

    void commandsOnTheWire()
    {
        QFETCH(int, action);
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        HtolController controller(*stack);
        switch (action) {
        case 0: controller.sendStartStop(true); break;
        case 1: controller.sendStartStop(false); break;
        case 2: controller.sendReset(); break;
        default: controller.reset(); break;
        }
        // The board's answers are filtered out before counting, so exactly one request must
        // remain.
        const QList<SimulatedFrame> frames = requestsOf(board->waitFrames(1));
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].command, command);
        QCOMPARE(frames[0].payload, payload);
    }

    void pressesDoNotWaitForReplies()
    {
        // The board never answers: the second press goes out all the same, with the next number.
        QVERIFY(board->setSilent(CMD_HTOL_START));
        HtolController controller(*stack);
        controller.sendStartStop(true);
        controller.sendStartStop(false);
        const QList<SimulatedFrame> frames = requestsOf(board->waitFrames(2));
        QCOMPARE(frames.size(), 2);
        // Sequence numbers wrap at 256, so a press numbered 255 is followed by one numbered 0.
        QCOMPARE(frames[1].seq, (frames[0].seq + 1) % 256);
        QCOMPARE(frames[1].payload, QByteArray::fromHex("00"));
    }

    void enablingAndSavingSendNothing()
    {
        HtolController controller(*stack);
        controller.enableCard(1, 2, true);
        controller.save();
        controller.sendReset();
        // enableCard and save come first, so if either had sent a frame, the first request seen
        // would not be the reset.
        const QList<SimulatedFrame> frames = requestsOf(board->waitFrames(1));
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].command, int(CMD_HTOL_RESET));
    }
};

HTOL_TEST_MAIN(TestHtolController)
#include "tst_htolcontroller.moc"
