/*
 * Tests the register read and write queries over a full Communication::Stack connected to a
 * SimulatedBoard. init opens a new board and stack for each test function, and cleanup closes
 * them. Per command, the board is told either to stay silent or to answer with a given status and
 * payload. Tests then inspect the frames it recorded, or wait on the query's timeout state, its
 * signals or the stdout log to know the reply was handled. Reads use a count byte followed by
 * three-byte records of address and 16-bit value; writes send slot, address and value.
 */
#include "BoardLink.h"
#include "GetAllRegisterCommand.h"
#include "SetRegisterCommand.h"
#include "SimulatedBoard.h"
#include "StreamCapture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using RegisterList = QList<Register::Data>;

class TestRegisterCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    // The count-th frame the board recorded, once it is there.
    SimulatedFrame lastFrame(int count)
    {
        const QList<SimulatedFrame> frames = board->waitFrames(count);
        // Returns an empty frame when fewer than count frames arrived, so the following
        // comparisons fail instead of indexing past the list.
        return frames.size() >= count ? frames.at(count - 1) : SimulatedFrame{};
    }

private slots:
    void initTestCase() { qRegisterMetaType<RegisterList>(); }
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void readSendsTheSlotAndTimesOut()
    {
        // With the board silent, a read that is still waiting keeps its timeout running.
        QVERIFY(board->setSilent(CMD_READ_REGISTER));
        QueryCmd::GetRegisters read(stack.get(), 3);
        read.request();
        const SimulatedFrame frame = lastFrame(1);
        QCOMPARE(frame.command, int(CMD_READ_REGISTER));
        QCOMPARE(frame.payload, QByteArray::fromHex("03"));
        QVERIFY(read.isTimeoutRunning());
    }

    void readReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<RegisterList>("registers");
        // 02 announces two records, 10 0005 and 11 8000, each an address byte and a big-endian
        // 16-bit value.
        QTest::newRow("two records") << QByteArray::fromHex("02100005118000") << true
                                     << RegisterList{{0x10, 5}, {0x11, 0x8000}};
        QTest::newRow("count zero") << QByteArray::fromHex("00") << true << RegisterList{};
        QTest::newRow("empty payload") << QByteArray() << true << RegisterList{};
        QTest::newRow("bytes beyond the count") << QByteArray::fromHex("01FF1234AABB") << true
                                                << RegisterList{{0xFF, 0x1234}};
        // The missing records must not turn into registers reading 0.
        QTest::newRow("record missing") << QByteArray::fromHex("02100005") << false << RegisterList{};
        // The second record has only its address byte, so the whole reply is rejected rather than
        // partly emitted.
        QTest::newRow("record cut") << QByteArray::fromHex("0210000511") << false << RegisterList{};
        // 0x2C announces 44 records with none present.
        QTest::newRow("count only") << QByteArray::fromHex("2C") << false << RegisterList{};
    }
    void readReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, emitted);
        QFETCH(RegisterList, registers);
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, reply));
        QueryCmd::GetRegisters read(stack.get(), 0);
        QSignalSpy updates(&read, &QueryCmd::GetRegisters::updateRegisters);
        read.request();
        // The timeout stops once the reply has been handled, so waiting on it replaces a fixed
        // sleep.
        QTRY_VERIFY_WITH_TIMEOUT(!read.isTimeoutRunning(), 3000);
        QCOMPARE(updates.count(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(updates.first().at(0).value<RegisterList>(), registers);
    }

    void writeFrames_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<uint>("address");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("plain") << 2 << 0x1Fu << 0x0123u << QByteArray::fromHex("021F0123");
        // 0x12345 keeps only its low 16 bits as 2345, and in the next row 0x1AA keeps only AA.
        QTest::newRow("value cut to 16 bits") << 0 << 0x05u << 0x12345u << QByteArray::fromHex("00052345");
        QTest::newRow("address cut to 8 bits") << 1 << 0x1AAu << 0xFFFFu << QByteArray::fromHex("01AAFFFF");
    }
    void writeFrames()
    {
        QFETCH(int, slot);
        QFETCH(uint, address);
        QFETCH(uint, value);
        QFETCH(QByteArray, payload);
        QVERIFY(board->setSilent(CMD_SET_REGISTER));
        QueryCmd::SetRegister write(stack.get(), uint8_t(slot));
        write.request(Register::Data{address, value});
        const SimulatedFrame frame = lastFrame(1);
        QCOMPARE(frame.command, int(CMD_SET_REGISTER));
        QCOMPARE(frame.payload, payload);
        // A write waits for its answer for as long as it takes.
        QVERIFY(!write.isTimeoutRunning());
    }

    void writeAcknowledgements_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("acks");
        QTest::addColumn<bool>("hasWritten");
        QTest::addColumn<QString>("line");
        // Any non-zero first byte counts as written, as the 80 row shows; an empty reply emits no
        // acknowledgement and logs no line.
        QTest::newRow("written") << QByteArray::fromHex("01") << 1 << true << "Register has written: 1\n";
        QTest::newRow("any non-zero") << QByteArray::fromHex("80") << 1 << true << "Register has written: 1\n";
        QTest::newRow("refused") << QByteArray::fromHex("00") << 1 << false << "Register has written: 0\n";
        QTest::newRow("empty") << QByteArray() << 0 << false << QString();
    }
    void writeAcknowledgements()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, acks);
        QFETCH(bool, hasWritten);
        QFETCH(QString, line);
        QVERIFY(board->setReply(CMD_SET_REGISTER, 0, reply));
        QueryCmd::SetRegister write(stack.get(), 0);
        QSignalSpy spy(&write, &QueryCmd::SetRegister::setRegisterAck);
        StreamCapture log;
        write.request(Register::Data{1, 2});
        QVERIFY(board->waitFrames(1).size() == 1);
        // The reply is on its way once the board has recorded the request; give it time to land.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(log.stdOut()).contains("<< Set-Register"), true, 3000);
        QCOMPARE(spy.count(), acks);
        if (acks)
            QCOMPARE(spy.first().at(0).toBool(), hasWritten);
        const QString out = QString::fromStdString(log.stdOut());
        QCOMPARE(out.contains("Register has written: "), !line.isEmpty());
        if (!line.isEmpty())
            QVERIFY(out.contains(line));
    }

    void errorStatusReachesRequestError()
    {
        // A format-error status with an otherwise valid payload must reach requestError and never
        // updateRegisters.
        QVERIFY(board->setReply(CMD_READ_REGISTER, RESPONSE_REQUEST_FORMAT_ERROR, QByteArray::fromHex("00")));
        QueryCmd::GetRegisters read(stack.get(), 0);
        QSignalSpy updates(&read, &QueryCmd::GetRegisters::updateRegisters);
        QSignalSpy errors(&read, &QueryCmd::AbstractQueryHandler::requestError);
        read.request();
        QVERIFY(errors.wait(3000));
        QCOMPARE(updates.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRegisterCommands)
#include "tst_registercommands.moc"
