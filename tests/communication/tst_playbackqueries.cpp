/*
 * Exercises the waveform, trigger GPIO and sensing configuration queries against a StackRecorder.
 * The recorder keeps the frames each query sends and lets a test answer a kept frame with a
 * hand-built payload. Every test builds a query on board.stack, calls request(), takes the sent
 * frame, replies to it and then checks the emitted signals through QSignalSpy. The helpers hex and
 * name build the payloads, and name prefixes a string with its length so feedback names match
 * their encoding in requests and replies. Data-driven tests pair short, long or malformed payloads
 * with whether a signal is emitted or a parse failure is printed to stderr.
 */
#include "GetSensingConfigCommand.h"
#include "GetTriggerGpioConfigCommand.h"
#include "GetWaveformConfigCommand.h"
#include "StackRecorder.h"
#include "StreamCapture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Only this substring is searched for in captured stderr, so surrounding text in the printed
// message does not matter.
const char parseFailure[] = "Failed to parse response to CommandId_GetWaveformConfig.";

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QByteArray name(const QByteArray& text)
{
    // The length goes first as two big-endian bytes, so name("ab") is 00 02 61 62 and name("") is
    // 00 00; only the low 16 bits of the size survive.
    return QByteArray(1, char(text.size() >> 8)) + QByteArray(1, char(text.size() & 0xFF)) + text;
}

// Identifier 7, client id "c", feedback "default", sync 1, mask 0x05, mode 2, one segment
// (60 V, -10 V, 1.75 Hz, 3 cycles), 8 kSa/s, 100 ms.
QByteArray storedWaveform()
{
    // Layout by offset: identifier 0–3, name("c") 4–6, name("default") 7–15, four single bytes
    // 16–19 with the segment count last, one 10-byte segment 20–29, then a 4-byte sampling rate
    // and a 2-byte stabilization, 36 bytes in all.
    return hex("00000007") + name("c") + name("default") + hex("01" "05" "02" "01") + hex("1770FC1800AF00000003")
         + hex("00000008" "0064");
}

} // namespace

class TestPlaybackQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments in QVariant, so every custom argument type must be
        // registered before a spy is created.
        qRegisterMetaType<Waveform::Config>();
        qRegisterMetaType<Waveform::FeedbackIdentifier>();
        qRegisterMetaType<QMap<int, Sensing::Config>>();
        // Registered by name as well, since the signal signature spells the argument type as
        // uint8_t.
        qRegisterMetaType<uint8_t>("uint8_t");
    }

    void bothFeedbackQueriesSendTheTwoNames()
    {
        StackRecorder board;
        QVERIFY(board.isReady());
        QueryCmd::WaveformConfig waveform(&board.stack);
        QueryCmd::TriggerGpioConfig trigger(&board.stack);
        waveform.request("PlaybackController-0", "default");
        trigger.request("ab", "");
        // With no arguments the query resends the names from the previous call, so the third frame
        // must equal the second.
        trigger.request(); // again with the names kept
        const auto sent = board.take();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].command, int(CMD_GET_WAVEFORM_CONFIG));
        QCOMPARE(sent[0].payload, name("PlaybackController-0") + name("default"));
        QCOMPARE(sent[1].command, int(CMD_GET_TRIGGER));
        // This is name("ab") followed by name(""): an empty name still travels as a two-byte zero
        // length.
        QCOMPARE(sent[1].payload, hex("000261620000"));
        QCOMPARE(sent[2].payload, sent[1].payload);
    }

    void triggerReply_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("polarity");
        // The first byte marks whether a config is stored, the second gives enable and the third
        // polarity; missing bytes read as false and 0 and extra bytes are ignored.
        QTest::newRow("full") << hex("010102") << true << true << 2;
        QTest::newRow("longer, tail ignored") << hex("01000309") << true << false << 3;
        QTest::newRow("flag alone") << hex("01") << true << false << 0;
        QTest::newRow("no polarity") << hex("0101") << true << true << 0;
        // A first byte of 00, or no bytes at all, means nothing stored, so no update is emitted.
        QTest::newRow("nothing stored") << hex("000102") << false << false << 0;
        QTest::newRow("empty") << QByteArray() << false << false << 0;
    }
    void triggerReply()
    {
        QFETCH(QByteArray, payload);
        StackRecorder board;
        QueryCmd::TriggerGpioConfig trigger(&board.stack);
        QSignalSpy updates(&trigger, &QueryCmd::TriggerGpioConfig::updateTriggerGpio);
        trigger.request("c", "default");
        // The reply is bound to the frame the request produced, which is how the recorder routes
        // it back to this query.
        board.reply(board.take().first(), payload);
        QTEST(updates.count() == 1, "emitted");
        if (!updates.isEmpty()) {
            QTEST(updates.first().at(0).toBool(), "enable");
            QTEST(int(updates.first().at(1).value<uint8_t>()), "polarity");
        }
    }

    void waveformReplyIsDecoded()
    {
        StackRecorder board;
        QueryCmd::WaveformConfig waveform(&board.stack);
        QSignalSpy updates(&waveform, &QueryCmd::WaveformConfig::updateWaveform);
        QSignalSpy sync(&waveform, &QueryCmd::WaveformConfig::setSync);
        waveform.request("c", "default");
        board.reply(board.take().first(), storedWaveform());
        QCOMPARE(updates.count(), 1);
        const auto identifier = updates.first().at(0).value<Waveform::FeedbackIdentifier>();
        const auto config = updates.first().at(1).value<Waveform::Config>();
        QCOMPARE(identifier.identifier, 7u);
        QCOMPARE(identifier.hfemClientId, std::string("c"));
        QCOMPARE(identifier.feedbackName, std::string("default"));
        QCOMPARE(config.activeChannelMask, uint8_t(5));
        QCOMPARE(config.mode, 2u);
        QCOMPARE(config.segments.size(), size_t(1));
        QCOMPARE(config.segments[0].vmin, 60.0f);
        QCOMPARE(config.segments[0].vmax, -10.0f);
        QCOMPARE(config.segments[0].frequency, 1.75f);
        QCOMPARE(config.segments[0].cycles, 3u);
        QCOMPARE(config.samplingRate, 8u);
        QCOMPARE(config.stabilization, uint16_t(100));
        // The sync byte 01 of the stored payload also arrives separately as setSync(true).
        QCOMPARE(sync.count(), 1);
        QCOMPARE(sync.first().at(0).toBool(), true);
    }

    void waveformWithoutSegmentsIsAccepted()
    {
        StackRecorder board;
        QueryCmd::WaveformConfig waveform(&board.stack);
        QSignalSpy updates(&waveform, &QueryCmd::WaveformConfig::updateWaveform);
        waveform.request("c", "default");
        // After two empty names, the four zero bytes give sync, mask, mode and a segment count of
        // 0, so the sampling rate and stabilization follow directly and the config is emitted with
        // no segments.
        board.reply(board.take().first(), hex("00000001") + name("") + name("") + hex("00000000" "00000010" "0004"));
        QCOMPARE(updates.count(), 1);
        QVERIFY(updates.first().at(1).value<Waveform::Config>().segments.empty());
    }

    void waveformReplyThatDoesNotParse_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("reported");
        // For both "nothing stored" rows no update follows and no parse failure is printed; every
        // row marked true must print it.
        QTest::newRow("nothing stored: empty") << QByteArray() << false;
        QTest::newRow("nothing stored: identifier alone") << hex("00000001") << false;
        QTest::newRow("one byte too many") << storedWaveform() + hex("00") << true;
        QTest::newRow("cut in the last field") << storedWaveform().chopped(1) << true;
        // Keeps the 20 header bytes and only 5 of the 10 segment bytes.
        QTest::newRow("cut in a segment") << storedWaveform().left(25) << true;
        // Offset 19 is 4 + 3 + 9 + 3, the segment count, so 255 segments are announced where only
        // one fits.
        QTest::newRow("more segments than bytes") << QByteArray(storedWaveform()).replace(19, 1, hex("FF")) << true;
        QTest::newRow("three bytes") << hex("000000") << true;
        // 500 bytes must be refused, while clientIdOf499BytesIsAccepted shows 499 bytes pass.
        QTest::newRow("client id of 500 bytes") << hex("00000001") + name(QByteArray(500, 'x')) + name("") + hex("00000000" "00000008" "0004") << true;
    }
    void waveformReplyThatDoesNotParse()
    {
        QFETCH(QByteArray, payload);
        StackRecorder board;
        QueryCmd::WaveformConfig waveform(&board.stack);
        QSignalSpy updates(&waveform, &QueryCmd::WaveformConfig::updateWaveform);
        QSignalSpy sync(&waveform, &QueryCmd::WaveformConfig::setSync);
        waveform.request("c", "default");
        const auto request = board.take().first();
        std::string errors;
        {
            // Scoped so only the reply handling is captured and the capture ends before the checks
            // run.
            StreamCapture capture;
            board.reply(request, payload);
            errors = capture.stdErr();
        }
        QCOMPARE(updates.count(), 0);
        QCOMPARE(sync.count(), 0);
        QTEST(errors.find(parseFailure) != std::string::npos, "reported");
    }

    void clientIdOf499BytesIsAccepted()
    {
        StackRecorder board;
        QueryCmd::WaveformConfig waveform(&board.stack);
        QSignalSpy updates(&waveform, &QueryCmd::WaveformConfig::updateWaveform);
        waveform.request("c", "default");
        board.reply(board.take().first(), hex("00000001") + name(QByteArray(499, 'x')) + name("") + hex("00000000" "00000008" "0004"));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().at(0).value<Waveform::FeedbackIdentifier>().hfemClientId.size(), size_t(499));
    }

    void sensingRequestCarriesTheSlot()
    {
        StackRecorder board;
        // The slot given at construction is sent as the single payload byte.
        QueryCmd::SensingConfig sensing(&board.stack, 2);
        sensing.request();
        const auto sent = board.take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].command, int(CMD_GET_SENSING_CONFIG));
        QCOMPARE(sent[0].payload, hex("02"));
    }

    void sensingReply_data()
    {
        // Each 12-byte record is one event; in a payload, a block-count byte comes first, then per
        // block a 3-byte header of index, a mode byte and an event count, and then its records.
        const QByteArray record = hex("0064FF38010001" "0000003C05");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("eventCounts");
        QTest::newRow("one block") << hex("01000101") + record << QList<int>{0} << QList<int>{1};
        QTest::newRow("block without events dropped") << hex("01020000") << QList<int>{} << QList<int>{};
        QTest::newRow("no block") << hex("00") << QList<int>{} << QList<int>{};
        QTest::newRow("empty") << QByteArray() << QList<int>{} << QList<int>{};
        QTest::newRow("shorter than a header") << hex("0100") << QList<int>{} << QList<int>{};
        // Both blocks use index 2; the second, with two events, replaces the first in the map.
        QTest::newRow("same index twice: the later wins")
            << hex("02") + hex("020101") + record + hex("020102") + record + record << QList<int>{2} << QList<int>{2};
        QTest::newRow("two channels") << hex("02") + hex("000101") + record + hex("030101") + record
                                      << QList<int>{0, 3} << QList<int>{1, 1};
        // An event count of 255 with only one record present drops the whole block.
        QTest::newRow("event count beyond the length check") << hex("010001FF") + record << QList<int>{} << QList<int>{};
        // 255 blocks are announced, but parsing stops after the one block that is present, which
        // is still kept.
        QTest::newRow("more blocks than bytes") << hex("FF000101") + record << QList<int>{0} << QList<int>{1};
        // Two events are announced with one full record plus 3 bytes, and the block still keeps
        // both events.
        QTest::newRow("record cut short reads zeros") << hex("01010102") + record + record.left(3)
                                                      << QList<int>{1} << QList<int>{2};
    }
    void sensingReply()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, eventCounts);
        StackRecorder board;
        QueryCmd::SensingConfig sensing(&board.stack, 0);
        QSignalSpy updates(&sensing, &QueryCmd::SensingConfig::updateSensing);
        sensing.request();
        board.reply(board.take().first(), payload);
        // Every row expects exactly one update, even when the map is empty because nothing was
        // stored or the payload was short.
        QCOMPARE(updates.count(), 1);
        const auto configs = updates.first().at(0).value<QMap<int, Sensing::Config>>();
        QCOMPARE(configs.keys(), keys);
        QList<int> counts;
        for (const Sensing::Config& config : configs)
            counts.append(config.events.size());
        QCOMPARE(counts, eventCounts);
    }

    void sensingRecordFields()
    {
        StackRecorder board;
        QueryCmd::SensingConfig sensing(&board.stack, 0);
        QSignalSpy updates(&sensing, &QueryCmd::SensingConfig::updateSensing);
        sensing.request();
        // The record starts with 0x0064 = 100 as hold time and 0xFF38 = -200 as a signed
        // threshold; 0x3C = 60 and 05 become amplitude and period.
        board.reply(board.take().first(), hex("01000101" "0064FF38010001" "0000003C05"));
        const auto config = updates.first().at(0).value<QMap<int, Sensing::Config>>().value(0);
        QCOMPARE(config.index, uint8_t(0));
        QCOMPARE(config.mode, Sensing::ActiveSensing);
        const Sensing::EventConfig event = config.events.first();
        QCOMPARE(event.holdTime, uint16_t(100));
        QCOMPARE(event.threshold, int16_t(-200));
        QCOMPARE(event.event, Sensing::Release);
        QCOMPARE(event.type, Sensing::Threshold);
        QCOMPARE(event.stabilisationType, Sensing::Sine);
        QCOMPARE(event.stabilisationAmplitude, 60);
        QCOMPARE(event.stabilisationPeriod, uint8_t(5));
    }

    void errorReplyReachesNoUpdate()
    {
        StackRecorder board;
        QueryCmd::SensingConfig sensing(&board.stack, 0);
        QSignalSpy updates(&sensing, &QueryCmd::SensingConfig::updateSensing);
        QSignalSpy errors(&sensing, &QueryCmd::AbstractQueryHandler::requestError);
        sensing.request();
        // The payload would parse, but the error status routes the reply to requestError instead
        // of updateSensing.
        board.reply(board.take().first(), hex("01000101"), RESPONSE_REQUEST_FORMAT_ERROR);
        QCOMPARE(updates.count(), 0);
        QCOMPARE(errors.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPlaybackQueries)
#include "tst_playbackqueries.moc"
