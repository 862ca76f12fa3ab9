/*
 * Exercises PlaybackController against a StackRecorder, which captures each command and payload
 * the controller sends and can feed replies back through reply(). The helpers build expected
 * bytes: name() puts a two-byte length before a text, and oneSegment() gives a one-segment
 * Waveform::Config whose vmin can be varied. The tests check client ids and the layout of
 * configuration payloads. They check that Play, Stop and Play-without-HFEM send nothing until some
 * configuration has gone out, and that read-back replies are turned into signals. They also check
 * how enableSync and sendAllConfig react to byte lists.
 */
#include "StackRecorder.h"
#include "playback/PlaybackController.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns a hex text into bytes; QByteArray::fromHex skips characters that are not hex digits, so
// the spaces that group a payload for reading do no harm.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Builds a length-prefixed name: the size's high byte, then its low byte, then the text, so
// "default" (7 bytes) becomes 00 07 followed by its seven bytes.
QByteArray name(const QByteArray& text)
{
    return QByteArray(1, char(text.size() >> 8)) + QByteArray(1, char(text.size() & 0xFF)) + text;
}

// One-segment configuration shared by the payload tests; vmin is the only value a test changes, to
// see how a negative voltage is encoded.
Waveform::Config oneSegment(float vmin = 0.0f)
{
    Waveform::Config config;
    config.mode = 0;
    config.segments = {{0, vmin, 60.0f, 175.0f, 1}};
    config.samplingRate = 8;
    config.stabilization = 100;
    config.activeChannelMask = 0xFF; // never sent
    return config;
}

} // namespace

class TestPlaybackController : public QObject
{
    Q_OBJECT

private slots:
    // Registers the types carried by the spied signals so QSignalSpy can store their arguments as
    // QVariants; uint8_t is registered under its typedef name so signals declared with that name
    // match.
    void initTestCase()
    {
        qRegisterMetaType<Waveform::Config>();
        qRegisterMetaType<Waveform::FeedbackIdentifier>();
        qRegisterMetaType<uint8_t>("uint8_t");
    }

    // A fresh controller keeps its fixed sampling rate and polarity and is not yet configured. Its
    // client id is derived from the number it was given, and building it sends nothing.
    void constantsAndClientIds()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 12);
        QCOMPARE(playback.samplingRate, uint16_t(8));
        QCOMPARE(playback.interruptPolarity, 1u);
        QVERIFY(!playback.isConfigured());
        QCOMPARE(playback.getHFEMClientId(), std::string("PlaybackController-12"));
        QCOMPARE(PlaybackController::getHFEMClientId(0), std::string("PlaybackController-0"));
        QCOMPARE(PlaybackController::getHFEMClientId(255), std::string("PlaybackController-255"));
        QCOMPARE(PlaybackController::DEFAULT_FEEDBACK_NAME, std::string("default"));
        QCOMPARE(PlaybackController::RELEASE_FEEDBACK_NAME, std::string("release"));
        QVERIFY(board.take().isEmpty());
    }

    void setWaveformPayload()
    {
        StackRecorder board;
        // The recorder must be ready before a frame is sent, or take() would have nothing to
        // check.
        QVERIFY(board.isReady());
        PlaybackController playback(board.stack, 0);
        // One setWaveform call gives exactly one frame, whose payload is the client id and the
        // feedback name, each length-prefixed, and then the waveform bytes; the call also marks
        // the controller as configured.
        playback.setWaveform("default", oneSegment(), 0x01);
        const auto sent = board.take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].command, int(CMD_SET_WAVEFORM));
        QCOMPARE(sent[0].payload, name("PlaybackController-0") + name("default")
                                      + hex("00" "0064" "00000001" "00000008" "01" "0000177044 5C00000001" "00" "01"));
        QVERIFY(playback.isConfigured());
    }

    void setWaveformWithoutHfemPayload()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 2);
        // Two calls give two frames in call order; unlike setWaveform, the payload starts directly
        // with the waveform bytes, with no client id or name prefix.
        playback.setWaveformWithoutHFEM(Waveform::FeedbackId(0), oneSegment(), 0x01);
        playback.setWaveformWithoutHFEM(Waveform::FeedbackId(255), oneSegment(-10.0f), 0x01);
        const auto sent = board.take();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].command, int(CMD_SET_WAVEFORM_WITHOUT_HFEM));
        QCOMPARE(sent[0].payload, hex("02 02 00 01 0000 1770 445C 00000001 00000008 0064 01"));
        // the waveform slot wraps; a negative voltage goes as two's complement
        QCOMPARE(sent[1].payload, hex("02 01 00 01 FC18 1770 445C 00000001 00000008 0064 01"));
    }

    void withoutSegmentsOnlyTheCountIsSent()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 1);
        Waveform::Config empty = oneSegment();
        // With the segment list cleared, the payload has no segment bytes but the rest follows
        // unchanged, and the 0x03 mask argument shows as its last byte.
        empty.segments.clear();
        playback.setWaveformWithoutHFEM(Waveform::FeedbackId(0), empty, 0x03);
        QCOMPARE(board.take().first().payload, hex("01 01 00 00 00000008 0064 03"));
    }

    void enableTriggersPayload()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 3);
        // The boolean argument becomes the last payload byte, 01 for true and 00 for false, after
        // the same client id and name prefix that setWaveform sends.
        playback.enableTriggers("default", 1, true);
        playback.enableTriggers("default", 1, false);
        const auto sent = board.take();
        QCOMPARE(sent[0].command, int(CMD_ENABLE_TRIGGER));
        QCOMPARE(sent[0].payload, name("PlaybackController-3") + name("default") + hex("0101"));
        QCOMPARE(sent[1].payload, name("PlaybackController-3") + name("default") + hex("0100"));
    }

    // Play, Stop and Play-without-HFEM wait for the first configuration, whichever it is.
    void playbackWaitsForAConfiguration_data()
    {
        // Each row names the command used to configure the controller, so one test body covers all
        // three paths.
        QTest::addColumn<int>("configuration");
        QTest::newRow("Set-Waveform") << int(CMD_SET_WAVEFORM);
        QTest::newRow("Set-Waveform-Without-HFEM") << int(CMD_SET_WAVEFORM_WITHOUT_HFEM);
        QTest::newRow("Enable-Trigger") << int(CMD_ENABLE_TRIGGER);
    }
    void playbackWaitsForAConfiguration()
    {
        QFETCH(int, configuration);
        StackRecorder board;
        PlaybackController playback(board.stack, 4);
        // Before any configuration these three calls must send nothing, which the empty take()
        // below checks.
        playback.play();
        playback.stop();
        playback.playWithoutHFEM();
        QVERIFY(board.take().isEmpty());
        // Each branch sends exactly one configuration frame, so the later take() holds it first,
        // followed by the three playback frames in call order.
        if (configuration == CMD_SET_WAVEFORM)
            playback.setWaveform("default", oneSegment(), 1);
        else if (configuration == CMD_SET_WAVEFORM_WITHOUT_HFEM)
            playback.setWaveformWithoutHFEM(Waveform::FeedbackId(0), oneSegment(), 1);
        else
            playback.enableTriggers("default", 1, false);
        playback.play();
        playback.stop();
        playback.playWithoutHFEM();
        const auto sent = board.take();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[0].command, configuration);
        // Each playback frame carries only the byte 04, which matches the number 4 the controller
        // was built with.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(sent[i].payload, hex("04"));
        QCOMPARE(sent[1].command, int(CMD_PLAY_WAVE));
        QCOMPARE(sent[2].command, int(CMD_STOP_WAVE));
        QCOMPARE(sent[3].command, int(CMD_PLAY_WAVE_WITHOUT_HFEM));
    }

    void readBackIsRelayed()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 0);
        // The spies are attached before the requests, so signals raised during reply() are counted
        // before the QCOMPAREs run.
        QSignalSpy waveforms(&playback, &PlaybackController::receivedWaveformConfig);
        QSignalSpy triggers(&playback, &PlaybackController::receivedTriggerGpioConfig);
        QSignalSpy sync(&playback, &PlaybackController::setSyncSate);
        playback.getWaveformConfig("default");
        playback.getTriggerGpioConfig("release");
        const auto sent = board.take();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].command, int(CMD_GET_WAVEFORM_CONFIG));
        QCOMPARE(sent[0].payload, name("PlaybackController-0") + name("default"));
        QCOMPARE(sent[1].command, int(CMD_GET_TRIGGER));
        QCOMPARE(sent[1].payload, name("PlaybackController-0") + name("release"));
        // The canned waveform reply must be parsed into a Config whose activeChannelMask is 3, and
        // must also raise setSyncSate with true. The trigger reply must raise
        // receivedTriggerGpioConfig with true as its first argument.
        board.reply(sent[0], hex("00000001") + name("x") + name("y") + hex("01 03 00 00 00000008 0004"));
        board.reply(sent[1], hex("010102"));
        QCOMPARE(waveforms.count(), 1);
        // Argument 1 of receivedWaveformConfig holds the parsed Config.
        QCOMPARE(waveforms.first().at(1).value<Waveform::Config>().activeChannelMask, uint8_t(3));
        QCOMPARE(sync.count(), 1);
        QCOMPARE(sync.first().at(0).toBool(), true);
        QCOMPARE(triggers.count(), 1);
        QCOMPARE(triggers.first().at(0).toBool(), true);
    }

    void syncChoosesMasterAndSlaves()
    {
        StackRecorder board;
        PlaybackController slot1(board.stack, 1);
        PlaybackController slot2(board.stack, 2);
        PlaybackController slot3(board.stack, 3);
        QSignalSpy spy1(&slot1, &PlaybackController::isInSync);
        QSignalSpy spy2(&slot2, &PlaybackController::isInSync);
        QSignalSpy spy3(&slot3, &PlaybackController::isInSync);
        // Every controller gets an empty list first and then the same list, hex 0301.
        for (PlaybackController* slot : {&slot1, &slot2, &slot3}) {
            slot->enableSync(true, QByteArray());
            slot->enableSync(true, hex("0301"));
        }
        // Across both calls only slots 1 and 3 report. Slot 1 gives (true, false), slot 3 gives
        // (true, true), and slot 2 never raises isInSync.
        QCOMPARE(spy1.count(), 1);
        QCOMPARE(spy1.first(), (QList<QVariant>{true, false}));
        QCOMPARE(spy2.count(), 0);
        QCOMPARE(spy3.count(), 1);
        QCOMPARE(spy3.first(), (QList<QVariant>{true, true}));
    }

    void sendAllConfigWhenListed()
    {
        StackRecorder board;
        PlaybackController playback(board.stack, 2);
        QSignalSpy configs(&playback, &PlaybackController::sendConfig);
        // For controller 2, the list 00 01 gives no sendConfig, and adding the byte 02 gives
        // exactly one.
        playback.sendAllConfig(hex("0001"));
        QCOMPARE(configs.count(), 0);
        playback.sendAllConfig(hex("000102"));
        QCOMPARE(configs.count(), 1);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, because no widget is built here.
QTEST_GUILESS_MAIN(TestPlaybackController)
#include "tst_playbackcontroller.moc"
