/*
 * Checks how board events are turned into effects: IC status records into status-box sets and
 * clears, wave-done payloads into a result and a listener call, and HTOL status payloads into a
 * decoded status or just a printed line. One board, stack and delivery spy serve the whole case,
 * set up in initTestCase and released in reverse order. Each test builds its own handlers on that
 * shared stack, and they disconnect when the test ends. deliver uses the stack's
 * applicationFrameQuery count, so each check runs only after the event has been handled.
 */
#include "CommunicationStack.h"
#include "HtolCommand.h"
#include "IListenerCallback.h"
#include "IcStatus.h"
#include "IcStatusCommand.h"
#include "SimulatedBoard.h"
#include "StreamCapture.h"
#include "WaveDoneEvent.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Codes missing from Device::icStatusMap give an empty QString from value(). This is why codes 9
// and 0x80 upward show no text in the rows.
QString icStatusText(int code)
{
    return Device::icStatusMap().value(static_cast<Device::IcError>(code));
}

// Stands in for the status boxes: logs every set and clear, and hands out ids from 255 on so
// that an id squeezed into 8 bits anywhere on the way would show.
class StatusBoxRecorder
{
public:
    static constexpr unsigned int firstId = 255;

    explicit StatusBoxRecorder(EventCmd::IcStatus& handler)
    {
        QObject::connect(&handler, &EventCmd::IcStatus::icStatusSetEvent,
                         [this](StatusInfoType type, QString message, unsigned int* id) {
                             *id = nextId++;
                             log << QStringLiteral("%1:%2=%3")
                                        .arg(type == STATUS_INFO_ERROR ? "error" : "warning", message)
                                        .arg(*id);
                         });
        QObject::connect(&handler, &EventCmd::IcStatus::icStatusClearEvent,
                         [this](unsigned int id) { log << QStringLiteral("clear:%1").arg(id); });
    }
    // The boxes are gone; ids start again.
    void reset()
    {
        nextId = firstId;
        log.clear();
    }

    QStringList log;

private:
    unsigned int nextId = firstId;
};

// Counts dataReceived calls, so the tests can see when the wave-done handler calls its listener.
class CountingCallback : public IListenerCallback
{
public:
    int calls = 0;
    void dataReceived() override { ++calls; }
};

// True when every decoded field of one socket is zero, which is what the all-zero bytes of the
// sockets between the first and the last must give.
bool isClear(const Htol::HtolScStatus& socket)
{
    return socket.icErrorOvv == 0 && socket.icErrorOvt == 0 && socket.state == 0 && socket.fifo == 0
        && socket.spi == 0 && socket.output == 0;
}

QList<QByteArray> hexList(std::initializer_list<const char*> hex)
{
    QList<QByteArray> list;
    for (const char* item : hex)
        list << QByteArray::fromHex(item);
    return list;
}

} // namespace

class TestBoardEvents : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    // Created once and shared by every test; deliver compares its count before and after each
    // event.
    std::unique_ptr<QSignalSpy> delivered;

    // Sends one board event and returns once every handler on the stack has processed it.
    void deliver(int command, const QByteArray& payload)
    {
        const int before = delivered->count();
        QVERIFY(board->sendEvent(command, payload));
        QTRY_COMPARE_WITH_TIMEOUT(delivered->count(), before + 1, 3000);
    }
    void deliverAll(int command, const QList<QByteArray>& payloads)
    {
        for (const QByteArray& payload : payloads) {
            deliver(command, payload);
            // Stops at the first failed delivery, so a dead link does not add one time-out per
            // remaining payload.
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    void initTestCase()
    {
        board = std::make_unique<SimulatedBoard>();
        QVERIFY(board->isReady());
        stack = std::make_unique<Communication::Stack>();
        QVERIFY(stack->connectTo(board->portName()));
        delivered = std::make_unique<QSignalSpy>(stack.get(), &Communication::Stack::applicationFrameQuery);
    }

    void cleanupTestCase()
    {
        delivered.reset();
        stack.reset();
        board.reset();
    }

    // Each payload is a run of 3-byte records: code, slot, then state (1 raises, 0 clears). Slots
    // 0 to 25 print as A to Z, and higher slots print as a number. Each (code, slot) pair keeps at
    // most one box, and only a raised pair is cleared. Tracing "records in order": 03/01/01 raises
    // slot B with id 255, 08/02/01 warns on slot C with id 256, 03/01/00 clears 255, and 03/03/01
    // raises slot D with id 257. A 4-byte payload is dropped whole rather than read as a record
    // plus leftover.
    void icStatus_data()
    {
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<QStringList>("expected");

        const QString vinLowB = "error:Vin is too low\n(Slot B)=%1";
        QTest::newRow("raise") << hexList({"030101"}) << QStringList{vinLowB.arg(255)};
        QTest::newRow("raise then clear") << hexList({"030101", "030100"})
                                          << QStringList{vinLowB.arg(255), "clear:255"};
        QTest::newRow("a cleared state clears once") << hexList({"030101", "030100", "030100"})
                                                     << QStringList{vinLowB.arg(255), "clear:255"};
        QTest::newRow("code 7 is an error") << hexList({"070001"})
                                            << QStringList{"error:Vin voltage exceeded\n(Slot A)=255"};
        QTest::newRow("code 8 is a warning") << hexList({"080001"})
                                             << QStringList{"warning:Maximum power, distortion likely\n(Slot A)=255"};
        QTest::newRow("code 9 is a warning without text") << hexList({"090001"})
                                                          << QStringList{"warning:\n(Slot A)=255"};
        QTest::newRow("code 0 is skipped") << hexList({"000001", "000000"}) << QStringList{};
        QTest::newRow("records in order") << hexList({"030101080201030100030301"})
                                          << QStringList{vinLowB.arg(255),
                                                         "warning:Maximum power, distortion likely\n(Slot C)=256",
                                                         "clear:255",
                                                         "error:Vin is too low\n(Slot D)=257"};
        QTest::newRow("4 bytes ignored whole") << hexList({"030101", "03010000"}) << QStringList{vinLowB.arg(255)};
        QTest::newRow("clear of a state never raised") << hexList({"030100", "030001", "030100"})
                                                       << QStringList{"error:Vin is too low\n(Slot A)=255"};
        QTest::newRow("a repeated raise keeps its one box")
            << hexList({"030101", "030101", "030100", "030100"}) << QStringList{vinLowB.arg(255), "clear:255"};
        QTest::newRow("repeated within one payload")
            << hexList({"030101030101030100030101"}) << QStringList{vinLowB.arg(255), "clear:255", vinLowB.arg(256)};
        QTest::newRow("same code on two slots") << hexList({"030001", "030101", "030100", "030000"})
                                                << QStringList{"error:Vin is too low\n(Slot A)=255", vinLowB.arg(256),
                                                               "clear:256", "clear:255"};
        QTest::newRow("slot Z keeps its letter") << hexList({"031901"})
                                                 << QStringList{"error:Vin is too low\n(Slot Z)=255"};
        QTest::newRow("slot past Z goes by its number") << hexList({"031A01"})
                                                        << QStringList{"error:Vin is too low\n(Slot 26)=255"};
        QTest::newRow("slot 0xFF goes by its number") << hexList({"08FF01", "08FF00"})
                                                      << QStringList{"warning:Maximum power, distortion likely\n(Slot 255)=255",
                                                                     "clear:255"};
        QTest::newRow("codes from 0x80 up keep their slot")
            << hexList({"800001", "FF0101", "800101", "800000", "FF0100", "800100"})
            << QStringList{"error:\n(Slot A)=255", "error:\n(Slot B)=256", "error:\n(Slot B)=257",
                           "clear:255", "clear:256", "clear:257"};
    }

    void icStatus()
    {
        QFETCH(QList<QByteArray>, events);
        QFETCH(QStringList, expected);
        EventCmd::IcStatus handler(stack.get(), icStatusText);
        StatusBoxRecorder boxes(handler);
        deliverAll(CMD_IC_STATUS_EVENT, events);
        QCOMPARE(boxes.log, expected);
    }

    // After a disconnection the boxes are gone and their ids are handed out again: a clear
    // for a state of the old connection must not reach the new box that now has its id.
    void resetForgetsTheRaisedStates()
    {
        // After handler.reset(), the clear for the old slot B state logs nothing, even though id
        // 255 now belongs to the new box raised by code 5.
        EventCmd::IcStatus handler(stack.get(), icStatusText);
        StatusBoxRecorder boxes(handler);
        deliver(CMD_IC_STATUS_EVENT, QByteArray::fromHex("030101"));
        handler.reset();
        boxes.reset();
        deliverAll(CMD_IC_STATUS_EVENT, hexList({"050001", "030100"}));
        QCOMPARE(boxes.log, QStringList{"error:Maximum temperature exceeded\n(Slot A)=255"});
    }

    // The first byte decides done (any non-zero value), and the second byte is the state. A
    // one-byte payload sets done to false and the state to 0. An empty payload changes nothing and
    // does not call the listener, while every other event calls it once.
    void waveDone_data()
    {
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("calls");

        QTest::newRow("done with state") << hexList({"0105"}) << true << 5 << 1;
        QTest::newRow("single byte resets the state") << hexList({"0105", "00"}) << false << 0 << 2;
        QTest::newRow("any non-zero byte is done") << hexList({"02FF07"}) << true << 255 << 1;
        QTest::newRow("empty payload ignored") << hexList({"0105", ""}) << true << 5 << 1;
    }

    void waveDone()
    {
        QFETCH(QList<QByteArray>, events);
        CountingCallback callback;
        EventCmd::WaveDone handler(stack.get(), &callback);
        QCOMPARE(handler.getResult().done, false);
        QCOMPARE(handler.getResult().state, 0);
        deliverAll(CMD_WAVE_DONE, events);
        QTEST(handler.getResult().done, "done");
        QTEST(int(handler.getResult().state), "state");
        QTEST(callback.calls, "calls");
    }

    // After disconnectListener the callback is no longer called, but the result is still updated.
    // A handler built with a null listener also keeps the result.
    void waveDoneWithoutListenerStillKeepsTheResult()
    {
        CountingCallback callback;
        EventCmd::WaveDone disconnected(stack.get(), &callback);
        EventCmd::WaveDone bare(stack.get(), nullptr);
        disconnected.disconnectListener();
        deliver(CMD_WAVE_DONE, QByteArray::fromHex("0103"));
        QCOMPARE(callback.calls, 0);
        QCOMPARE(disconnected.getResult().state, 3);
        QCOMPARE(bare.getResult().done, true);
    }

    // An HTOL payload that is not 74 bytes long produces no htolStatusUpdate, but its first byte
    // is still printed.
    void htolStatusOfAnotherLengthOnlyPrints_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("73 bytes") << QByteArray(73, 'M') << QByteArray("Htol received data: M\n");
        QTest::newRow("75 bytes") << QByteArray(75, 'N') << QByteArray("Htol received data: N\n");
        // The explicit length 22 keeps the NUL byte in the expected line: an empty payload prints
        // "\0" where the first byte would go.
        QTest::newRow("empty") << QByteArray() << QByteArray("Htol received data: \0\n", 22);
    }

    void htolStatusOfAnotherLengthOnlyPrints()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, line);
        EventCmd::HtolCommand handler(*stack);
        int updates = 0;
        connect(&handler, &EventCmd::HtolCommand::htolStatusUpdate, [&updates] { ++updates; });
        StreamCapture log;
        deliver(CMD_HTOL_STATUS, payload);
        QCOMPARE(updates, 0);
        QVERIFY(log.stdOut().find(line.toStdString()) != std::string::npos);
    }

    // Byte 0 is the motherboard id and byte 1 the cycle count. Eight 9-byte socket records follow
    // from offset 2, the last ending exactly at byte 74. In each record, the first two bytes are
    // signed (FF gives -1, 80 gives -128), the next three bytes are state, fifo and spi, and the
    // last four are output, big-endian and unsigned (00000100 gives 256, FFFFFFFF gives
    // 4294967295).
    void htolStatusDecodesAllSockets()
    {
        QByteArray payload(74, '\0');
        payload[0] = 'A';   // motherboard
        payload[1] = 0x07;  // cycles
        payload.replace(2, 9, QByteArray::fromHex("FF0102037F00000100"));
        // 2 + 9 * 7 = 65 is the offset of the eighth socket's record.
        payload.replace(2 + 9 * 7, 9, QByteArray::fromHex("80FE0000FFFFFFFFFF"));

        EventCmd::HtolCommand handler(*stack);
        QList<Htol::HtolStatus> updates;
        connect(&handler, &EventCmd::HtolCommand::htolStatusUpdate,
                [&updates](Htol::HtolStatus status) { updates << status; });
        StreamCapture log;
        deliver(CMD_HTOL_STATUS, payload);

        QVERIFY(log.stdOut().find("Htol received data: A\n") != std::string::npos);
        QCOMPARE(updates.size(), 1);
        const Htol::HtolStatus& status = updates.first();
        QCOMPARE(status.mbId, uint8_t('A'));
        QCOMPARE(status.cycles, uint8_t(7));
        const Htol::HtolScStatus& first = status.scStatus[0];
        QCOMPARE(first.icErrorOvv, qint64(-1));
        QCOMPARE(first.icErrorOvt, qint64(1));
        QCOMPARE(first.state, qint64(2));
        QCOMPARE(first.fifo, qint64(3));
        QCOMPARE(first.spi, qint64(127));
        QCOMPARE(first.output, qint64(256));
        const Htol::HtolScStatus& last = status.scStatus[7];
        QCOMPARE(last.icErrorOvv, qint64(-128));
        QCOMPARE(last.icErrorOvt, qint64(-2));
        QCOMPARE(last.output, qint64(0xFFFFFFFF));
        for (int socket = 1; socket < 7; ++socket)
            QVERIFY2(isClear(status.scStatus[socket]), qPrintable(QString::number(socket)));
    }
};

QTEST_GUILESS_MAIN(TestBoardEvents)
#include "tst_boardevents.moc"
