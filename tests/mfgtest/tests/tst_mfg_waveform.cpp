// The waveform output tests: the device under test plays, the tester samples, a THD job judges.
// The exact commands to both boards, the judged numbers of a sampled sine, the zero report of a
// record of the wrong length, and the sample answer and the wave-done event counted apart.

#include "MfgBench.h"
#include "TestRunner.h"

#include "waveform/DifferentialWaveformOutput.h"
#include "waveform/WaveformOutput.h"

#include <QtTest>

#include <cmath>

using namespace MfgTest;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

using Commands = MfgBench::Commands;

// k picks both the output mask and the ADC entry, so it must be 0 to 3. For example, k = 3 gives
// the name "CH3 THD", mask 8 and ADC entry 5, with 60 V, 50 Hz and 0 % expected.
Input<WaveformOutputResult, WaveformOutputParameter> channelInput(int k, float frequency = 50.0f)
{
    const std::uint8_t adcChannels[4] = {4, 1, 7, 5};
    return {"CH" + std::to_string(k) + " THD", "", {60.0f, 50.0f, 0.0f},
            {0, std::uint8_t(1 << k), frequency, 60.0f, 5, 0.0f, 4, 23.0f, adcChannels[k], 0}};
}

Input<DifferentialWaveformOutputResult, DifferentialWaveformOutputParameter> pairInput(float amplitude, float offset)
{
    // The amplitude is used both as the expected value and as the played value, so one input
    // serves both differential rows.
    return {"CH0 MaxV", "", {amplitude, 50.0f, 0.4f},
            {0, 1, 50.0f, amplitude, 5, offset, 4, 34.34f, 2, 3, false, 2}};
}

// The sampled output as the tester sees it: `volts` peak to peak through the divider `scale`.
QJsonObject sampledSine(float volts, float scale, float offset, double thirdHarmonic = 0.0)
{
    // For example, 60 V through a scale of 23 gives an amplitude of about 2.61, and an offset of
    // 30 V gives about 1.30; the tester then samples these values.
    return {{"amplitude", volts / scale}, {"frequency", 50}, {"offset", offset / scale},
            {"third_harmonic", thirdHarmonic}};
}

// A reply of `count` samples of one level.
QByteArray flatSamples(int count)
{
    // One leading zero byte, then two bytes per sample, so 250 samples make 501 bytes.
    QByteArray payload(1, '\0');
    for (int i = 0; i < count; ++i)
        payload += hex("0064");
    return payload;
}

float number(const std::string& text, int line)
{
    return QString::fromStdString(text).split('\n').value(line).split(' ').value(0).toFloat();
}

} // namespace

class WaveformTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void channelCommandsAndVerdict_data();
    void channelCommandsAndVerdict();
    void distortedSineFails();
    void recordOfWrongLengthGivesZeroReport_data();
    void recordOfWrongLengthGivesZeroReport();
    void samplesAndWaveDoneInEitherOrder_data();
    void samplesAndWaveDoneInEitherOrder();
    void twoWaveDoneEventsAreNotThePair();
    void unplayableFrequencyReportsAtOnce();

    void differentialCommandsAndVerdict_data();
    void differentialCommandsAndVerdict();

private:
    TestInformation run(ITest& test)
    {
        [&]() { QVERIFY(runner->runTest(test)); }();
        return runner->records().isEmpty() ? TestInformation{} : runner->records().last();
    }

    std::unique_ptr<MfgBench> bench;
    std::unique_ptr<TestRunner> runner;
    std::unique_ptr<Communication::Port> dutPort;
};

void WaveformTest::init()
{
    bench = std::make_unique<MfgBench>();
    QVERIFY(bench->isReady());
    QVERIFY(bench->connectTester());
    dutPort = std::make_unique<Communication::Port>();
    QVERIFY(bench->connectDut(*dutPort));
    // Both logs are cleared, because the checks compare the commands sent to each board.
    QVERIFY(bench->tester().clearFrames());
    QVERIFY(bench->dut().clearFrames());
    runner = std::make_unique<TestRunner>();
}

void WaveformTest::cleanup()
{
    if (runner)
        QCOMPARE(runner->contractBreaches(), QStringList());
    runner.reset();
    dutPort.reset();
    bench.reset();
}

void WaveformTest::channelCommandsAndVerdict_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("sampling");
    // The two rows' sampling requests differ only in their first byte.
    QTest::newRow("CH0") << 0 << "0400fa09c407d0";
    QTest::newRow("CH3") << 3 << "0500fa09c407d0";
}

void WaveformTest::channelCommandsAndVerdict()
{
    QFETCH(int, channel);
    QFETCH(QString, sampling);
    QVERIFY(bench->configure(bench->tester(), {{"signal", sampledSine(60.0f, 23.0f, 30.0f)}}));
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(channel), 3000, runner.get());
    // 250 samples are expected before the run starts.
    QCOMPARE(test->getSampleCount(), 250u);
    const TestInformation record = run(*test);
    QCOMPARE(record.expectedResult, std::string("60.000000 V\n50.000000 Hz\n0.000000 %"));
    QVERIFY2(record.passed, record.result.c_str());
    // Measured values must be within 1.5 V of 60 V and within 3 Hz of 50 Hz; the verdict itself
    // comes from the test.
    QVERIFY(std::fabs(number(record.result, 0) - 60.0f) <= 1.5f);
    QVERIFY(std::fabs(number(record.result, 1) - 50.0f) <= 3.0f);
    // The last byte is the channel's mask: 1 for CH0 and 8 for CH3.
    const QByteArray waveform = hex("00000001" "0000" "1770" "1388" "00000005" "00000008" "0004") + QByteArray(1, char(1 << channel));
    // The device gets the waveform and then request 28; the tester gets a single sampling request.
    QCOMPARE(MfgBench::commandsOf(bench->dut().frames()), (Commands{{47, waveform}, {28, hex("00")}}));
    QCOMPARE(MfgBench::commandsOf(bench->tester().frames()), (Commands{{208, QByteArray::fromHex(sampling.toLatin1())}}));
}

void WaveformTest::distortedSineFails()
{
    // A third harmonic of 0.2 pushes the distortion line over 1 %, which fails the test.
    QVERIFY(bench->configure(bench->tester(), {{"signal", sampledSine(60.0f, 23.0f, 30.0f, 0.2)}}));
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(0), 3000, runner.get());
    const TestInformation record = run(*test);
    QVERIFY(number(record.result, 2) > 1.0f);
    QVERIFY(!record.passed);
}

void WaveformTest::recordOfWrongLengthGivesZeroReport_data()
{
    QTest::addColumn<int>("count");
    // One sample fewer or one more than 250 each give an all-zero report as the result, not a
    // time-out.
    QTest::newRow("249") << 249;
    QTest::newRow("251") << 251;
}

void WaveformTest::recordOfWrongLengthGivesZeroReport()
{
    QFETCH(int, count);
    QVERIFY(bench->tester().setReply(208, 0, flatSamples(count)));
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(0), 3000, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("0.000000 V\n0.000000 Hz\n0.000000 %"));
    QVERIFY(!record.passed);
    QCOMPARE(runner->timeOuts(), 0);
}

void WaveformTest::samplesAndWaveDoneInEitherOrder_data()
{
    QTest::addColumn<bool>("samplesFirst");
    QTest::newRow("samples first") << true;
    QTest::newRow("wave-done first") << false;
}

void WaveformTest::samplesAndWaveDoneInEitherOrder()
{
    QFETCH(bool, samplesFirst);
    QVERIFY(bench->configure(bench->tester(), {{"signal", sampledSine(60.0f, 23.0f, 30.0f)}}));
    if (samplesFirst) {
        // The device plays without reporting; its event comes well after the samples.
        QVERIFY(bench->dut().setReply(28, 0));
        QTimer::singleShot(800, [&]() { bench->dut().sendEvent(29, hex("0101")); });
    }
    else {
        // The tester's answer trickles in byte by byte, long after the device's event.
        QVERIFY(bench->tester().fault("split"));
    }
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(0), 3000, runner.get());
    const TestInformation record = run(*test);
    QVERIFY2(record.passed, record.result.c_str());
    // Either order gives exactly one passing record.
    QCOMPARE(runner->records().size(), 1);
}

void WaveformTest::twoWaveDoneEventsAreNotThePair()
{
    // With the tester silent no samples arrive. The extra event at 100 ms joins the one from
    // playing.
    QVERIFY(bench->tester().setSilent(208));
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(0), 1000, runner.get());
    QTimer::singleShot(100, [&]() { bench->dut().sendEvent(29, hex("0101")); });
    const TestInformation record = run(*test);
    // Two wave-done events (the played one and a second) and no samples: no false zero report.
    QCOMPARE(record.result, std::string("Timed Out"));
    QCOMPARE(runner->records().size(), 1);
}

void WaveformTest::unplayableFrequencyReportsAtOnce()
{
    // A frequency of 0 cannot be played. The zero report comes at once, no time-out is counted and
    // the device receives no command.
    auto test = bench->make<WaveformOutput>(*dutPort, channelInput(0, 0.0f), 3000, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("0.000000 V\n0.000000 Hz\n0.000000 %"));
    QCOMPARE(runner->timeOuts(), 0);
    QCOMPARE(MfgBench::commandsOf(bench->dut().frames()), Commands{});
}

void WaveformTest::differentialCommandsAndVerdict_data()
{
    QTest::addColumn<float>("amplitude");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("segment"); // vmin, vmax in hundredths
    // MaxV plays 190 V with no offset; THD plays 60 V with an offset of 30.
    QTest::newRow("MaxV") << 190.0f << 0.0f << "dae4251c";
    QTest::newRow("THD") << 60.0f << 30.0f << "00001770";
}

void WaveformTest::differentialCommandsAndVerdict()
{
    QFETCH(float, amplitude);
    QFETCH(float, offset);
    QFETCH(QString, segment);
    QVERIFY(bench->configure(bench->tester(), {{"signal", sampledSine(amplitude, 34.34f, 0.0f)}}));
    auto test = bench->make<DifferentialWaveformOutput>(*dutPort, pairInput(amplitude, offset), 6000, runner.get());
    // 500 samples, twice the single-channel count.
    QCOMPARE(test->getSampleCount(), 500u);
    const TestInformation record = run(*test);
    QVERIFY2(record.passed, record.result.c_str());
    // Only the amplitude is checked by number, within 4 V.
    QVERIFY(std::fabs(number(record.result, 0) - amplitude) <= 4.0f);
    // The four bytes after the prefix come from the row's segment; every other byte is the same in
    // both rows.
    const QByteArray waveform = hex("00000201") + QByteArray::fromHex(segment.toLatin1())
                                + hex("1388" "00000005" "00000008" "0004") + QByteArray(1, char(1));
    QCOMPARE(MfgBench::commandsOf(bench->dut().frames()), (Commands{{47, waveform}, {28, hex("00")}}));
    // The sampling request to the tester, 209, is the same for both rows.
    QCOMPARE(MfgBench::commandsOf(bench->tester().frames()), (Commands{{209, hex("020301f4138807d0")}}));
}

QTEST_MAIN(WaveformTest)
#include "tst_mfg_waveform.moc"
