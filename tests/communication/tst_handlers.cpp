/*
 * Drives the query and event handler bases against a SimulatedBoard joined to a
 * Communication::Stack, which init opens afresh for every test and cleanup closes. Recording
 * subclasses capture what reaches processSpecificData. The tests check that a reply goes only to
 * the handler whose command and sequence number it carries, and that an error status raises
 * requestError instead of being parsed. They also check how the 10-second time-out starts,
 * restarts and can be switched off, that every event handler of a command sees each event, and how
 * QueryDelegate and WaveDoneListener pass their results on.
 */
#include "CommunicationStack.h"
#include "EventCommandHandler.h"
#include "FrameBuilder.h"
#include "IListenerCallback.h"
#include "QueryCommandHandler.h"
#include "QueryDelegate.h"
#include "BoardLink.h"
#include "SimulatedBoard.h"
#include "StreamCapture.h"
#include "WaveDoneListener.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A command whose parser only records what reached it.
class RecordingQuery : public QueryCmd::AbstractQueryHandler
{
public:
    // Passing false for useTimeout gives a handler whose request never raises requestTimeout, as
    // the timeouts test shows with its patient handler.
    RecordingQuery(CommandId id, Communication::Stack* stack, bool useTimeout = true)
        : AbstractQueryHandler(id, stack, useTimeout)
    {
    }
    // Exposes the protected sendRequest, so a test can choose the payload bytes itself.
    void requestWith(const QByteArray& payload) { sendRequest(payload); }
    QList<QByteArray> parsed;

protected:
    // Only successful replies arrive here: errorStatusEmitsRequestError shows that an error status
    // leaves parsed empty.
    void processSpecificData(QByteArray payload) override { parsed.append(payload); }
};

class RecordingEvent : public EventCmd::AbstractEventHandler
{
public:
    RecordingEvent(CommandId id, Communication::Stack* stack)
        : AbstractEventHandler(id, stack)
    {
    }
    QList<QByteArray> received;

protected:
    void processSpecificData(QByteArray payload) override { received.append(payload); }
};

class CountingCallback : public IListenerCallback
{
public:
    int calls = 0;
    void dataReceived() override { ++calls; }
};

// Counts the occurrences of needle, overlapping ones included, because each search restarts one
// character past the last hit. The tests use it to count log lines.
int count(const std::string& haystack, const std::string& needle)
{
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

} // namespace

class TestHandlers : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

private slots:
    // QSignalSpy can only keep a requestError argument whose type is registered with the meta-type
    // system.
    void initTestCase() { qRegisterMetaType<ResponseStatus>(); }

    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    // Two handlers of the same command can only tell their replies apart by sequence number, yet
    // each must get the reply to its own request exactly once. The third handler, for another
    // command, gets nothing.
    void eachHandlerTakesOnlyItsOwnReply()
    {
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("BEEF")));
        RecordingQuery slotA(CMD_READ_REGISTER, stack.get());
        RecordingQuery slotB(CMD_READ_REGISTER, stack.get());
        RecordingQuery other(CMD_GET_TRIGGER, stack.get());
        slotA.requestWith(QByteArray(1, '\0'));
        slotB.requestWith(QByteArray(1, '\1'));
        QTRY_COMPARE_WITH_TIMEOUT(slotA.parsed.size(), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(slotB.parsed.size(), 1, 3000);
        // The pause gives a second delivery time to appear before the counts are checked again.
        QTest::qWait(100);
        QCOMPARE(slotA.parsed.size(), 1);
        QCOMPARE(slotB.parsed.size(), 1);
        QVERIFY(other.parsed.isEmpty());
        QVERIFY(!slotA.isTimeoutRunning());
    }

    // With the board silent, only hand-written frames reach the stack. mine + 1 wraps at 256, so a
    // sequence of 255 gives 0. The foreign frame must leave the handler waiting with its time-out
    // running, while the matching frame is parsed.
    void foreignSequenceNumberIsIgnored()
    {
        QVERIFY(board->setSilent(CMD_READ_REGISTER));
        RecordingQuery handler(CMD_READ_REGISTER, stack.get());
        handler.request();
        const int mine = board->waitFrames(1).value(0).seq;
        QVERIFY(board->writeRaw(responseFrame((mine + 1) % 256, CMD_READ_REGISTER, 0, "x")));
        QTest::qWait(200);
        QVERIFY(handler.parsed.isEmpty());
        QVERIFY(handler.isTimeoutRunning());
        QVERIFY(board->writeRaw(responseFrame(mine, CMD_READ_REGISTER, 0, "y")));
        QTRY_COMPARE_WITH_TIMEOUT(handler.parsed.size(), 1, 2000);
        QCOMPARE(handler.parsed.first(), QByteArray("y"));
    }

    // A handler that never sent anything (sequence number 0 not yet its own) takes no reply.
    void handlerWithoutRequestTakesNoReply()
    {
        RecordingQuery idle(CMD_GET_BOARD_INFORMATION, stack.get());
        QSignalSpy errors(&idle, &QueryCmd::AbstractQueryHandler::requestError);
        // A success frame and an error frame, both with sequence 0, are sent back to back. Neither
        // may reach the idle handler's parser or its requestError.
        QVERIFY(board->writeRaw(responseFrame(0, CMD_GET_BOARD_INFORMATION, 0, "x")
                                + responseFrame(0, CMD_GET_BOARD_INFORMATION, 1)));
        QTest::qWait(300);
        QVERIFY(idle.parsed.isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    void errorStatusEmitsRequestError()
    {
        // The payload of an error reply is dropped: the handler reports the status, parses nothing
        // and stops its time-out.
        QVERIFY(board->setReply(CMD_READ_REGISTER, RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE, "ignored"));
        RecordingQuery handler(CMD_READ_REGISTER, stack.get());
        QSignalSpy errors(&handler, &QueryCmd::AbstractQueryHandler::requestError);
        handler.request();
        QVERIFY(errors.wait(3000));
        QCOMPARE(errors.first().at(0).value<ResponseStatus>(), RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE);
        QVERIFY(handler.parsed.isEmpty());
        QVERIFY(!handler.isTimeoutRunning());
    }

    // One window of real time covers the three time-out rules: a plain request times out once
    // after 10 s, a repeated request restarts the 10 s, a handler without time-out waits on.
    void timeouts()
    {
        QVERIFY(board->setSilent(CMD_READ_REGISTER));
        RecordingQuery plain(CMD_READ_REGISTER, stack.get());
        RecordingQuery repeated(CMD_READ_REGISTER, stack.get());
        RecordingQuery patient(CMD_READ_REGISTER, stack.get(), false);
        QSignalSpy plainTimeouts(&plain, &QueryCmd::AbstractQueryHandler::requestTimeout);
        QSignalSpy repeatedTimeouts(&repeated, &QueryCmd::AbstractQueryHandler::requestTimeout);
        QSignalSpy patientTimeouts(&patient, &QueryCmd::AbstractQueryHandler::requestTimeout);

        StreamCapture log;
        QElapsedTimer clock;
        clock.start();
        plain.request();
        repeated.request();
        patient.request();
        QTest::qWait(5000);
        repeated.request();
        // Sequence numbers count up from 0 on the test's fresh link, one per send: plain gets 0,
        // repeated 1, patient 2, and repeated's second send 3. Each time-out is logged with the
        // latest number of its handler.
        const int plainSeq = 0, repeatedSeq = 3;

        QTRY_COMPARE_WITH_TIMEOUT(plainTimeouts.count(), 1, 7000);
        // This leaves 100 ms of slack under the 10 s. The check after the next wait allows the
        // same slack under the 15 s that the restart at 5 s leaves.
        QVERIFY(clock.elapsed() >= 9900);
        QCOMPARE(repeatedTimeouts.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(repeatedTimeouts.count(), 1, 7000);
        QVERIFY(clock.elapsed() >= 14900);
        // The extra half second shows that no handler times out a second time.
        QTest::qWait(500);
        QCOMPARE(plainTimeouts.count(), 1);
        QCOMPARE(repeatedTimeouts.count(), 1);
        QCOMPARE(patientTimeouts.count(), 0);
        QVERIFY(log.stdOut().find("Timeout on Cmd: Read-Register Sequence Id: " + std::to_string(plainSeq) + "\n")
                != std::string::npos);
        QVERIFY(log.stdOut().find("Timeout on Cmd: Read-Register Sequence Id: " + std::to_string(repeatedSeq) + "\n")
                != std::string::npos);
    }

    void everyEventHandlerOfTheCommandSeesTheEvent()
    {
        // Both Wave-Done handlers must receive the one event. The log line appears once per
        // handler, hence the count of 2.
        RecordingEvent first(CMD_WAVE_DONE, stack.get());
        RecordingEvent second(CMD_WAVE_DONE, stack.get());
        RecordingEvent unrelated(CMD_HTOL_STATUS, stack.get());
        StreamCapture log;
        QVERIFY(board->sendEvent(CMD_WAVE_DONE, QByteArray::fromHex("01"), 200));
        QTRY_COMPARE_WITH_TIMEOUT(second.received.size(), 1, 3000);
        QCOMPARE(first.received, QList<QByteArray>{QByteArray::fromHex("01")});
        QVERIFY(unrelated.received.isEmpty());
        QCOMPARE(count(log.stdOut(), "Event received : Wave-Done\n"), 2);
    }

    void queryDelegateHandsTheReplyToItsFunction()
    {
        QVERIFY(board->setReply(CMD_GET_PIEZO_CONFIG, 0, QByteArray::fromHex("0A0B")));
        QByteArray seen;
        QueryDelegate delegate(CMD_GET_PIEZO_CONFIG, *stack, [&seen](QByteArray payload) { seen = payload; });
        delegate.request();
        QTRY_COMPARE_WITH_TIMEOUT(seen, QByteArray::fromHex("0A0B"), 3000);

        // A delegate built with an empty function still ends its request when the reply comes: its
        // time-out stops.
        QueryDelegate empty(CMD_GET_PIEZO_CONFIG, *stack, {});
        empty.request();
        QTRY_VERIFY_WITH_TIMEOUT(!empty.isTimeoutRunning(), 3000);
    }

    void waveDoneListenerKeepsTheFlagAndTellsItsCallback()
    {
        // The listener keeps only the latest flag and calls its callback on every event, false as
        // well as true.
        CountingCallback callback;
        WaveDoneListener listener(&callback);
        QVERIFY(!listener.received());
        listener.onEvent(true);
        QVERIFY(listener.received());
        QCOMPARE(callback.calls, 1);
        listener.onEvent(false);
        QVERIFY(!listener.received());
        QCOMPARE(callback.calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestHandlers)
#include "tst_handlers.moc"
