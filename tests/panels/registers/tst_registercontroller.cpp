/*
 * Drives RegisterController over a real Communication::Stack linked to a SimulatedBoard. The board
 * records the frames it receives and answers with replies set in advance by setReply(). init()
 * opens a fresh link before every test and cleanup() closes it, so frames and replies never carry
 * over from one test to the next. The tests check that each read is sent and its answer becomes a
 * receivedRegisters list, and that a newer read supersedes an unanswered one. They also check that
 * empty and failed answers behave, and that a write sends one frame with no read after it.
 */
#include "BoardLink.h"
#include "SimulatedBoard.h"
#include "registers/RegisterController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using RegisterList = QList<Register::Data>;

class TestRegisterController : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    // Controllers take the stack by reference; each controller is local to its test, so it is gone
    // before cleanup() closes the link.
    std::unique_ptr<Communication::Stack> stack;

    // Collects the command codes of count frames taken through waitFrames, so a test can check the
    // whole sequence with one QCOMPARE.
    QList<int> commandsSeen(int count)
    {
        QList<int> commands;
        for (const SimulatedFrame& frame : board->waitFrames(count))
            commands.append(frame.command);
        return commands;
    }

private slots:
    // Registering the list type lets QSignalSpy keep receivedRegisters arguments.
    void initTestCase() { qRegisterMetaType<RegisterList>(); }
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void everyReadIsSentAndAnswered()
    {
        // setReply takes the command, a status and the payload to return; this payload must be
        // parsed into the two pairs listed in expected below.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("0205ABCD2A0001")));
        RegisterController controller(*stack, 1);
        QSignalSpy received(&controller, &RegisterController::receivedRegisters);
        controller.getAllRegister();
        // The second read starts only after the first answer has arrived, so neither supersedes
        // the other and both lists must come.
        QVERIFY(received.wait(3000));
        controller.getAllRegister();
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 3000);
        const QList<SimulatedFrame> frames = board->waitFrames(2);
        QCOMPARE(frames.size(), 2);
        for (const SimulatedFrame& frame : frames) {
            QCOMPARE(frame.command, int(CMD_READ_REGISTER));
            // The read request carries only the byte 01, which matches the number 1 the controller
            // was built with.
            QCOMPARE(frame.payload, QByteArray::fromHex("01"));
        }
        const RegisterList expected{{0x05, 0xABCD}, {0x2A, 0x0001}};
        QCOMPARE(received.at(0).at(0).value<RegisterList>(), expected);
        QCOMPARE(received.at(1).at(0).value<RegisterList>(), expected);
    }

    // Requests are not queued: a read sent before the previous one is answered supersedes it,
    // so the earlier answer is no longer taken.
    void readsInARowAreBothSentAndTheLaterOneIsTaken()
    {
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("01050001")));
        RegisterController controller(*stack, 0);
        QSignalSpy received(&controller, &RegisterController::receivedRegisters);
        controller.getAllRegister();
        controller.getAllRegister();
        QCOMPARE(commandsSeen(2), (QList<int>{int(CMD_READ_REGISTER), int(CMD_READ_REGISTER)}));
        // The answer may already have come while the frames were awaited.
        QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 1, 3000);
        // Waits long enough for a second answer to be emitted if it were going to be taken; the
        // count must still be 1 afterwards.
        QTest::qWait(300);
        QCOMPARE(received.count(), 1);
    }

    void emptyAnswerGivesEmptyList()
    {
        // An answer of hex 00 must still raise the signal, carrying an empty list.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("00")));
        RegisterController controller(*stack, 0);
        QSignalSpy received(&controller, &RegisterController::receivedRegisters);
        controller.getAllRegister();
        QVERIFY(received.wait(3000));
        QCOMPARE(received.first().at(0).value<RegisterList>(), RegisterList{});
    }

    // A write is not followed by a read: the lines are not refreshed from the chip.
    void writeSendsOneSetRegisterOnly()
    {
        QVERIFY(board->setReply(CMD_SET_REGISTER, 0, QByteArray::fromHex("01")));
        RegisterController controller(*stack, 2);
        QSignalSpy received(&controller, &RegisterController::receivedRegisters);
        // The expected payload is the controller number 2, then address 0x21, then the value
        // 0x1234 with its high byte first.
        controller.setRegister(Register::Data{0x21, 0x1234});
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().command, int(CMD_SET_REGISTER));
        QCOMPARE(frames.first().payload, QByteArray::fromHex("02211234"));
        // Gives a read time to follow the write; none may, so only CMD_SET_REGISTER is seen and no
        // list is emitted.
        QTest::qWait(300);
        QCOMPARE(commandsSeen(1), QList<int>{int(CMD_SET_REGISTER)});
        QCOMPARE(received.count(), 0);
    }

    void failedReadLeavesNoTrace()
    {
        // An error status with no payload: the read frame still goes out, but no signal may
        // follow.
        QVERIFY(board->setReply(CMD_READ_REGISTER, RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE));
        RegisterController controller(*stack, 0);
        QSignalSpy received(&controller, &RegisterController::receivedRegisters);
        controller.getAllRegister();
        QVERIFY(board->waitFrames(1).size() == 1);
        QTest::qWait(300);
        QCOMPARE(received.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRegisterController)
#include "tst_registercontroller.moc"
