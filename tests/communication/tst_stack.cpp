/*
 * Drives Communication::Stack end to end against a SimulatedBoard opened through openBoardLink,
 * checking sequence numbering, reply matching by sequence number, the traffic and error lines on
 * standard output and error, board events and their acknowledgement, payload size limits and
 * recovery from split, garbled, corrupted or hung-up lines. Each slot gets a fresh board and stack
 * from init and releases them in cleanup; a few slots build their own Stack over a PtyPair so they
 * control every raw byte. Replies are caught with a QSignalSpy on applicationFrameResponse and
 * picked out through waitForReply, and StreamCapture holds both output streams while it lives.
 */
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "FrameBuilder.h"
#include "BoardLink.h"
#include "PtyPair.h"
#include "SimulatedBoard.h"
#include "StreamCapture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Turns captured std::string output into QString so it can be compared with expectations built
// through QString::arg.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Deterministic payload whose byte i is 0xE7 XOR i, kept to 8 bits by the char cast, so the
// pattern repeats every 256 bytes; bytesOf(3) is E7 E6 E5. Equal counts give equal arrays, which
// lets a test compare what was sent with what came back.
QByteArray bytesOf(int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(0xE7 ^ i); // start bytes inside the payload are ordinary data
    return bytes;
}

} // namespace

class TestStack : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    // Both members are rebuilt by init before every slot and released by cleanup, so no board
    // setting, recorded frame or sequence number carries over between slots.
    std::unique_ptr<Communication::Stack> stack;

    // The response signal's arguments for the reply to one request.
    struct Reply {
        // Stays -1 when no matching reply came before the deadline, so a comparison with a real
        // sequence number then fails.
        int seq = -1;
        ResponseStatus status = RESPONSE_UNDEFINED;
        QByteArray payload;
    };
    // Scans every emission recorded so far for one whose second argument equals seq and returns
    // its status and payload (arguments 2 and 3). Earlier emissions stay in the spy, so a reply
    // already caught is found again at once; otherwise it waits up to 50 ms for more and gives up
    // after 3 s with a default Reply.
    Reply waitForReply(QSignalSpy& spy, int seq)
    {
        const QDeadlineTimer deadline(3000);
        while (!deadline.hasExpired()) {
            for (const QList<QVariant>& args : spy)
                if (args.at(1).toInt() == seq)
                    return {seq, args.at(2).value<ResponseStatus>(), args.at(3).toByteArray()};
            // Waiting runs the event loop, which is what lets the stack read the line and emit the
            // reply being looked for.
            spy.wait(50);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        // Without this registration QSignalSpy could not store the ResponseStatus argument in a
        // QVariant, and value<ResponseStatus>() in waitForReply would have nothing to read.
        qRegisterMetaType<ResponseStatus>();
    }

    // A failed verification here skips the slot, and cleanup still runs.
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void sequenceNumbersWrapAfter255()
    {
        // A Stack that was never connected still hands out numbers: the first request gets 0, the
        // 256th gets 255 and the 257th wraps to 0.
        Communication::Stack offline;
        QCOMPARE(offline.request(CMD_PLAY_WAVE, QByteArray(1, '\0')), 0);
        for (int i = 1; i < 256; ++i)
            QCOMPARE(offline.request(CMD_PLAY_WAVE, QByteArray(1, '\0')), i);
        QCOMPARE(offline.request(CMD_PLAY_WAVE, QByteArray(1, '\0')), 0);
    }

    void replyIsMatchedAndLogged()
    {
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0, QByteArray::fromHex("0102")));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        // Created just before the request so it captures only this exchange's lines.
        StreamCapture log;
        const int seq = stack->request(CMD_GET_TRIGGER, QByteArray(1, '\x03'));
        const Reply reply = waitForReply(responses, seq);
        QCOMPARE(reply.seq, seq);
        QCOMPARE(reply.status, RESPONSE_SUCCESS);
        QCOMPARE(reply.payload, QByteArray::fromHex("0102"));
        QCOMPARE(responses.first().at(0).toInt(), int(CMD_GET_TRIGGER));
        // One line per direction: ">>" for the request with its 1-byte payload, "<<" for the reply
        // with its 2-byte payload, both carrying the same sequence number.
        QCOMPARE(text(log.stdOut()), QString(">> Get-Trigger\t(SeqNb=%1, Payload size=1)\n"
                                             "<< Get-Trigger\t(SeqNb=%1, Payload size=2)\n").arg(seq));
        QVERIFY(log.stdErr().empty());

        // The board records exactly the request, with flags 0 and the caller's payload unchanged.
        const QList<SimulatedFrame> frames = board->frames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].command, int(CMD_GET_TRIGGER));
        QCOMPARE(frames[0].flags, 0);
        QCOMPARE(frames[0].seq, seq);
        QCOMPARE(frames[0].payload, QByteArray(1, '\x03'));
    }

    void errorReplyIsLoggedAndStillEmitted()
    {
        QVERIFY(board->setReply(CMD_GET_TRIGGER, RESPONSE_REQUEST_FORMAT_ERROR));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        StreamCapture log;
        const int seq = stack->request(CMD_GET_TRIGGER, {});
        QCOMPARE(waitForReply(responses, seq).status, RESPONSE_REQUEST_FORMAT_ERROR);
        // An error status is written to standard error with its name and number, while the reply
        // is still logged on standard output and still emitted.
        QCOMPARE(text(log.stdErr()),
                 QString("Request error : cmd=Get-Trigger, seq nb=%1, response status=Request format error(3)\n").arg(seq));
        QVERIFY(text(log.stdOut()).contains(QString("<< Get-Trigger\t(SeqNb=%1, Payload size=0)").arg(seq)));
    }

    void boardEventIsEmittedAndAnsweredWithoutLogLine()
    {
        QSignalSpy queries(stack.get(), &Communication::Stack::applicationFrameQuery);
        StreamCapture log;
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("0003"), 0x2A));
        QTRY_COMPARE_WITH_TIMEOUT(queries.count(), 1, 3000); // it may come while the board is told
        QCOMPARE(queries.first().at(0).toInt(), int(CMD_IC_STATUS_EVENT));
        QCOMPARE(queries.first().at(1).toInt(), 0x2A);
        QCOMPARE(queries.first().at(2).toByteArray(), QByteArray::fromHex("0003"));

        // The stack acknowledges the event with a frame that echoes the board's sequence number
        // 0x2A and command, sets flags to 1 and carries no payload; neither the event nor the
        // acknowledgement is logged.
        const QList<SimulatedFrame> answers = board->waitFrames(1);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers[0].seq, 0x2A);
        QCOMPARE(answers[0].flags, 1);
        QCOMPARE(answers[0].command, int(CMD_IC_STATUS_EVENT));
        QVERIFY(answers[0].payload.isEmpty());
        QVERIFY(log.stdOut().empty());
    }

    void requestFromInsideAReplySlotIsSentAtOnce()
    {
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0));
        QVERIFY(board->setReply(CMD_GET_SENSING_CONFIG, 0));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        // The second request is made while the first reply's signal is still being emitted; both
        // replies must arrive, the second being GET_SENSING_CONFIG at index 1.
        connect(stack.get(), &Communication::Stack::applicationFrameResponse, this, [this](int commandId) {
            if (commandId == CMD_GET_TRIGGER)
                stack->request(CMD_GET_SENSING_CONFIG, QByteArray(1, '\0'));
        });
        stack->request(CMD_GET_TRIGGER, {});
        QTRY_COMPARE_WITH_TIMEOUT(responses.count(), 2, 3000);
        QCOMPARE(responses.at(1).at(0).toInt(), int(CMD_GET_SENSING_CONFIG));
    }

    // Whatever the reason the chain cannot carry a payload, the caller hears it the same way,
    // and nothing reaches the line or the log.
    void unsendablePayloadsAllThrowTheSameError()
    {
        StreamCapture log;
        int refused = 0;
        // 1645 is one byte above the payload that largestPayloadTravelsBothWays carries; every
        // size from there up must throw std::runtime_error with the same message.
        for (int size : {1645, 1649, 1650, 1651, 4000, 70000}) {
            try {
                stack->request(CMD_SET_WAVEFORM, QByteArray(size, '\0'));
                // Reached only if request returned instead of throwing.
                QFAIL(qPrintable(QString("a %1-byte payload was taken").arg(size)));
            } catch (const std::runtime_error& error) {
                QCOMPARE(QString(error.what()), QString("Failed to transmit message to application layer"));
            }
            // Counts the refusals; each still used a sequence number, so with the counter starting
            // at 0 after init the next request gets 6.
            ++refused;
        }
        QVERIFY(log.stdOut().empty());
        // The refusals cost the stack nothing but their sequence numbers.
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        const int next = stack->request(CMD_GET_TRIGGER, {});
        QCOMPARE(next, refused);
        QCOMPARE(waitForReply(responses, next).status, RESPONSE_SUCCESS);
        // Only the later GET_TRIGGER frame reached the board; none of the refused payloads did.
        const QList<SimulatedFrame> frames = board->frames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].command, int(CMD_GET_TRIGGER));
    }

    void largestPayloadTravelsBothWays()
    {
        // The same 1644-byte payload goes out as the request and comes back as the reply, and must
        // match on both sides.
        const QByteArray payload = bytesOf(1644);
        QVERIFY(board->setReply(CMD_GET_WAVEFORM_CONFIG, 0, payload));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        const int seq = stack->request(CMD_GET_WAVEFORM_CONFIG, payload);
        QCOMPARE(waitForReply(responses, seq).payload, payload);
        const QList<SimulatedFrame> frames = board->frames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].payload, payload);
    }

    void queuedFramesAreAllDelivered()
    {
        const QByteArray a = bytesOf(1200), b = bytesOf(900);
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        // Two reply frames in one write, with sequence numbers 7 and 8 that were never requested;
        // the receiver must split them and deliver both payloads.
        QVERIFY(board->writeRaw(responseFrame(7, CMD_GET_TRIGGER, 0, a) + responseFrame(8, CMD_GET_TRIGGER, 0, b)));
        QCOMPARE(waitForReply(responses, 7).payload, a);
        QCOMPARE(waitForReply(responses, 8).payload, b);
    }

    void faultyLineStillDeliversGoodFrames_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("one byte per write") << "split";
        QTest::newRow("garbage and false starts") << "garbage";
    }
    void faultyLineStillDeliversGoodFrames()
    {
        QFETCH(QString, fault);
        // The fault name comes from the data row; both requests are sent before any reply arrives.
        QVERIFY(board->fault(fault));
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0, bytesOf(40)));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        const int first = stack->request(CMD_GET_TRIGGER, {});
        const int second = stack->request(CMD_GET_TRIGGER, {});
        QCOMPARE(waitForReply(responses, first).payload, bytesOf(40));
        QCOMPARE(waitForReply(responses, second).payload, bytesOf(40));
        // Exactly two responses: neither the split writes nor the garbage may yield an extra
        // frame.
        QCOMPARE(responses.count(), 2);
    }

    void corruptedFrameIsDroppedAndTheNextOneTaken()
    {
        // The corruption is armed with a count of 1, and the test expects only the first reply to
        // be lost.
        QVERIFY(board->fault("bad_crc", 1));
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        const int lost = stack->request(CMD_GET_TRIGGER, {});
        const int taken = stack->request(CMD_GET_TRIGGER, {});
        QCOMPARE(waitForReply(responses, taken).status, RESPONSE_SUCCESS);
        QCOMPARE(responses.count(), 1);
        // The one response delivered must not carry the lost request's sequence number.
        QVERIFY(responses.first().at(1).toInt() != lost);
    }

    // Noise or a corrupted frame can look like the start of a long frame that swallows the
    // board's next frames; the quiet line that follows them gives the false start up.
    void falseStartLetsGoOnceTheLineIsQuiet_data()
    {
        QTest::addColumn<QByteArray>("noise");
        QTest::newRow("noise read as length 231") << QByteArray::fromHex("E7 E7 E7 E7 00");
        // A genuine reply frame holding E7 06 00 in its payload, with its last byte XORed with
        // 0x5A so it no longer passes its check, as the row name says.
        QByteArray corrupted = responseFrame(0x30, CMD_GET_TRIGGER, 0, QByteArray::fromHex("E7 06 00 55"));
        corrupted[corrupted.size() - 1] = char(corrupted.at(corrupted.size() - 1) ^ 0x5A);
        QTest::newRow("bad-CRC frame holding E7 06 00") << corrupted;
    }
    void falseStartLetsGoOnceTheLineIsQuiet()
    {
        QFETCH(QByteArray, noise);
        PtyPair pty;
        Communication::Stack lineStack;
        QVERIFY(lineStack.connectTo(pty.slavePath()));
        QSignalSpy responses(&lineStack, &Communication::Stack::applicationFrameResponse);
        QSignalSpy events(&lineStack, &Communication::Stack::applicationFrameQuery);
        const QByteArray reply = responseFrame(5, CMD_GET_TRIGGER, 0, QByteArray::fromHex("0102"));
        const QByteArray event = linkFrame(QByteArray::fromHex("10 2A 00 0A 0002 0003"));

        QElapsedTimer clock;
        clock.start();
        // Noise and both good frames go in one write, so the false start sits in front of the
        // frames that must still come through.
        QVERIFY(pty.write(noise + reply + event));
        while ((responses.isEmpty() || events.isEmpty()) && clock.elapsed() < 3000)
            QTest::qWait(1);
        const qint64 arrivedAfter = clock.elapsed();
        QCOMPARE(responses.count(), 1);
        QCOMPARE(events.count(), 1);
        // The good frames must come up within 100 ms of the write, not after some longer wait.
        QVERIFY2(arrivedAfter <= 100, qPrintable(QString("the frames came after %1 ms").arg(arrivedAfter)));
        QCOMPARE(responses.first().at(1).toInt(), 5);
        QCOMPARE(responses.first().at(3).toByteArray(), QByteArray::fromHex("0102"));
        QCOMPARE(events.first().at(1).toInt(), 0x2A);

        // Five quiet intervals later nothing more has come: the noise made no frame and the good
        // frames were not delivered twice.
        QTest::qWait(5 * SerialController::quietIntervalMs);
        QCOMPARE(responses.count(), 1);
        QCOMPARE(events.count(), 1);
    }

    // The start of a frame on a line that closed must not be completed by the next line's bytes.
    void reopenedLineStartsAfresh()
    {
        PtyPair pty;
        Communication::Stack lineStack;
        QVERIFY(lineStack.connectTo(pty.slavePath()));
        QSignalSpy responses(&lineStack, &Communication::Stack::applicationFrameResponse);
        // Together the two halves make a good reply frame.
        const QByteArray frame = responseFrame(5, CMD_GET_TRIGGER, 0);
        // The second half holds no 0xE7, so on its own it cannot start a frame; a response could
        // only come from joining it to the first half.
        QVERIFY(!frame.mid(6).contains(char(0xE7)));
        QVERIFY(pty.write(frame.left(6)));
        // Gives the first half time to be read before the line is closed.
        QTest::qWait(2);
        lineStack.disconnect();
        QVERIFY(lineStack.connectTo(pty.slavePath()));
        QVERIFY(pty.write(frame.mid(6)));
        // Five quiet intervals pass without a response, so the half frame did not survive the
        // reconnect.
        QTest::qWait(5 * SerialController::quietIntervalMs);
        QCOMPARE(responses.count(), 0);
    }

    void hangUpIsReportedOnce()
    {
        QSignalSpy lost(stack.get(), &Communication::Stack::deviceDisconnected);
        QVERIFY(board->hangUp());
        // The hang-up must raise deviceDisconnected once, and 300 ms more must not raise it again.
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
        QTest::qWait(300);
        QCOMPARE(lost.count(), 1);
    }

    // The protocol library holds two chains; a third stack works on nothing and must not
    // disturb the two that do when it goes.
    void thirdStackHasNoChainAndLeavesTheOthersAlone()
    {
        auto second = std::make_unique<Communication::Stack>();
        {
            Communication::Stack third;
            // The third stack has no chain, so its request throws std::runtime_error.
            QVERIFY_EXCEPTION_THROWN(third.request(CMD_GET_TRIGGER, {}), std::runtime_error);
        }
        QVERIFY(board->setReply(CMD_GET_TRIGGER, 0, QByteArray::fromHex("AA")));
        QSignalSpy responses(stack.get(), &Communication::Stack::applicationFrameResponse);
        const int seq = stack->request(CMD_GET_TRIGGER, {});
        QCOMPARE(waitForReply(responses, seq).payload, QByteArray::fromHex("AA"));
        // Releasing the second stack frees its chain, so the replacement built next gets one and
        // its request must not throw.
        second.reset();
        Communication::Stack replacement;
        replacement.request(CMD_GET_TRIGGER, {});
    }
};

QTEST_GUILESS_MAIN(TestStack)
#include "tst_stack.moc"
