// The tests that talk only to the tester board: supply rails, the I2C and SPI paths to the
// device's driver, the GPIO lines seen from the tester and the JTAG programming, each with the
// exact requests it sends, its texts, its verdicts and its time-out.

#include "MfgBench.h"
#include "TestRunner.h"

#include "gpio/GpioExternal.h"
#include "i2c/I2cExternal.h"
#include "jtag/JtagFlash.h"
#include "power/PowerValidation.h"
#include "spi/SpiExternal.h"

#include <QtTest>

using namespace MfgTest;

namespace {

// Tester pins shared by the inputs below; each test passes the ones its parameters need.
const Pin EN_I2C{13, 2};
const Pin EN_GPIO{13, 5};
const Pin EN_I2C_DK{13, 1};
const Pin EN_GPIO_DK{13, 3};
const Pin XRES{2, 7};
const Pin SEL_COMM{4, 9};
const Pin OE_SPI{1, 9};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TesterSideTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void powerValidation_data();
    void powerValidation();
    void powerValidationTimesOutOnce();

    void i2cExternal_data();
    void i2cExternal();
    void i2cExternalWithoutChipIdTimesOut();

    void spiExternal_data();
    void spiExternal();
    void spiExternalRestoresAfterSilentDriver();
    void spiExternalUnacknowledgedSetSendsNothingMore();
    void spiExternalRestoresAfterHostTimeOut();

    void gpioExternal_data();
    void gpioExternal();

    void jtagProgramsResetsAndReports();
    void jtagFailedProgrammingStillResets();
    void jtagRefusedBoardTypeIsOneFailedRecord();
    void jtagUnacknowledgedResetTimesOut();
    void jtagDestroyedWhileSettlingReportsNothing();

private:
    // Turns the tester's recorded frames into the (id, payload) pairs that the exact command
    // checks compare.
    MfgBench::Commands testerCommands() { return MfgBench::commandsOf(bench->tester().frames()); }
    // Runs one test; returns its one record.
    template <typename T>
    TestInformation runOne(T& test)
    {
        // The same lambda around QVERIFY as in the other fixtures: a failed run is logged, yet the
        // helper still returns the last record or an empty one.
        [&]() { QVERIFY(runner->runTest(test)); }();
        return runner->records().isEmpty() ? TestInformation{} : runner->records().last();
    }

    std::unique_ptr<MfgBench> bench;
    std::unique_ptr<TestRunner> runner;
    // A plain port that is never connected to the device in this fixture. These tests reach only
    // the tester, but each test is still made with a port.
    Communication::Port dutPort;
};

void TesterSideTest::init()
{
    bench = std::make_unique<MfgBench>();
    QVERIFY(bench->isReady());
    QVERIFY(bench->connectTester());
    // Clearing the tester's log means every command list below contains only that test's requests.
    QVERIFY(bench->tester().clearFrames());
    runner = std::make_unique<TestRunner>();
}

void TesterSideTest::cleanup()
{
    // A contract breach recorded by the runner fails the test function even if its own checks
    // passed.
    if (runner)
        QCOMPARE(runner->contractBreaches(), QStringList());
    runner.reset();
    bench.reset();
}

void TesterSideTest::powerValidation_data()
{
    // Rows compare the reading with the expected value. For example, 3.20 against 3.3 differs by
    // 0.10 and passes, 3.26 against 3.35 differs by 0.09 and passes, and 3.46 against 3.3 differs
    // by 0.16 and fails.
    QTest::addColumn<QString>("answer"); // ADC reply payload, hex
    QTest::addColumn<float>("expected");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<bool>("passed");
    // The expected text repeats the expected value with six decimals. The result text is the
    // reading formatted the same way, including a negative reading.
    QTest::newRow("table example") << "0100a6" << 3.3f << "3.300000" << "3.320000" << true;
    QTest::newRow("first of several, on the bound") << "0200a000aa" << 3.3f << "3.300000" << "3.200000" << true;
    QTest::newRow("near the bound") << "0100a3" << 3.35f << "3.350000" << "3.260000" << true;
    QTest::newRow("outside") << "0100ad" << 3.3f << "3.300000" << "3.460000" << false;
    QTest::newRow("negative") << "01ffff" << 3.3f << "3.300000" << "-0.020000" << false;
    QTest::newRow("whole volts") << "0100fa" << 5.0f << "5.000000" << "5.000000" << true;
}

void TesterSideTest::powerValidation()
{
    QFETCH(QString, answer);
    QFETCH(float, expected);
    QFETCH(QString, expectedText);
    QFETCH(QString, resultText);
    QFETCH(bool, passed);
    // The tester answers request 204 with the row's payload instead of its default reading.
    QVERIFY(bench->tester().setReply(204, 0, QByteArray::fromHex(answer.toLatin1())));
    const Input<float, PowerValidationParameter> input{"Power Validation 3.3V", "V", expected, {2.0f, 6}};
    auto test = bench->make<PowerValidation>(dutPort, input, 500, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(QString::fromStdString(record.name), QStringLiteral("Power Validation 3.3V"));
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(QString::fromStdString(record.expectedResult), expectedText);
    QCOMPARE(record.passed, passed);
    // Exactly one request goes out, with the same payload whatever the reading.
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{{204, hex("0106")}}));
}

void TesterSideTest::powerValidationTimesOutOnce()
{
    // With request 204 silent, only the runner's 300 ms time-out ends the test.
    QVERIFY(bench->tester().setSilent(204));
    auto test = bench->make<PowerValidation>(dutPort, Input<float, PowerValidationParameter>{"Rail", "V", 3.3f, {2.0f, 0}},
                                             300, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(record.result, std::string("Timed Out"));
    QCOMPARE(record.expectedResult, std::string("3.300000"));
    QVERIFY(!record.passed);
    // One record and one counted time-out: the time-out produces neither a second record nor a
    // second count.
    QCOMPARE(runner->records().size(), 1);
    QCOMPARE(runner->timeOuts(), 1);
}

void TesterSideTest::i2cExternal_data()
{
    QTest::addColumn<bool>("driverReady");
    QTest::addColumn<int>("chipId");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<bool>("passed");
    // The chip id is printed in decimal, so 0x000D shows as 13 and 0x0614 as 1556. Passing needs
    // both a ready driver and an id equal to the expected 0x000D.
    QTest::newRow("PCB086") << true << 0x000D << "ChipId : 13\nHaptic Driver : true" << true;
    QTest::newRow("driver not ready") << false << 0x000D << "ChipId : 13\nHaptic Driver : false" << false;
    QTest::newRow("other chip") << true << 0x0614 << "ChipId : 1556\nHaptic Driver : true" << false;
}

void TesterSideTest::i2cExternal()
{
    QFETCH(bool, driverReady);
    QFETCH(int, chipId);
    QFETCH(QString, resultText);
    QFETCH(bool, passed);
    // The tester's simulated driver state and chip id are set through the bench's configuration
    // keys.
    QVERIFY(bench->configure(bench->tester(), {{"haptic_driver_ready", driverReady}, {"i2c_chip_id", chipId}}));
    const Input<I2cExternalResult, I2cExternalParameter> input{"I2C External Communication", "", {true, 0x000D},
                                                               {EN_I2C, EN_I2C_DK}};
    auto test = bench->make<I2cExternal>(dutPort, input, 5000, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(record.expectedResult, std::string("ChipId : 13\nHaptic Driver : true"));
    QCOMPARE(record.passed, passed);
    // The same three requests go out in every row, so only the answers decide the verdict.
    QCOMPARE(testerCommands(),
             (QList<QPair<int, QByteArray>>{{201, hex("020d02010d0100")}, {200, {}}, {207, hex("00")}}));
}

void TesterSideTest::i2cExternalWithoutChipIdTimesOut()
{
    // Silencing 207, the last request, lets the earlier requests succeed and leaves the 500 ms
    // time-out to end the test.
    QVERIFY(bench->tester().setSilent(207));
    const Input<I2cExternalResult, I2cExternalParameter> input{"I2C External Communication", "", {true, 0x000D},
                                                               {EN_I2C, EN_I2C_DK}};
    auto test = bench->make<I2cExternal>(dutPort, input, 500, runner.get());
    QCOMPARE(runOne(*test).result, std::string("Timed Out"));
    QCOMPARE(runner->records().size(), 1);
}

void TesterSideTest::spiExternal_data()
{
    QTest::addColumn<int>("driverStatus");
    QTest::addColumn<bool>("driverReady");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<bool>("passed");
    // A non-zero status from request 200 counts as not ready, even when the driver itself reports
    // ready.
    QTest::newRow("driver ready") << 0 << true << "Haptic Driver : true" << true;
    QTest::newRow("driver not ready") << 0 << false << "Haptic Driver : false" << false;
    QTest::newRow("error status") << 3 << true << "Haptic Driver : false" << false;
}

void TesterSideTest::spiExternal()
{
    QFETCH(int, driverStatus);
    QFETCH(bool, driverReady);
    QFETCH(QString, resultText);
    QFETCH(bool, passed);
    QVERIFY(bench->configure(bench->tester(), {{"haptic_driver_ready", driverReady}}));
    // Only the error row overrides request 200's status; the other rows keep the default reply.
    if (driverStatus != 0)
        QVERIFY(bench->tester().setReply(200, driverStatus));
    const Input<SpiExternalResult, SpiExternalParameter> input{"SPI External Communication", "", {true},
                                                               {SEL_COMM, OE_SPI}};
    auto test = bench->make<SpiExternal>(dutPort, input, 13000, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(record.expectedResult, std::string("Haptic Driver : true"));
    QCOMPARE(record.passed, passed);
    // In every row, including the failing ones, request 201 is sent twice: once before the driver
    // request, and once after it with a different payload.
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{
                                   {201, hex("02040901010900")}, {200, {}}, {201, hex("02040900010901")}}));
}

void TesterSideTest::spiExternalRestoresAfterSilentDriver()
{
    // With a 13000 ms time-out the driver request gives up first. The test then reports false
    // itself, no runner time-out is counted, and the second 201 request still goes out.
    QVERIFY(bench->tester().setSilent(200));
    const Input<SpiExternalResult, SpiExternalParameter> input{"SPI External Communication", "", {true},
                                                               {SEL_COMM, OE_SPI}};
    auto test = bench->make<SpiExternal>(dutPort, input, 13000, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(record.result, std::string("Haptic Driver : false"));
    QVERIFY(!record.passed);
    QCOMPARE(runner->timeOuts(), 0);
    QCOMPARE(MfgBench::framesOf(bench->tester().frames(), 201).size(), 2);
}

void TesterSideTest::spiExternalUnacknowledgedSetSendsNothingMore()
{
    // If the first 201 request is never acknowledged, nothing follows it, and the runner's 500 ms
    // time-out ends the test.
    QVERIFY(bench->tester().setSilent(201));
    const Input<SpiExternalResult, SpiExternalParameter> input{"SPI External Communication", "", {true},
                                                               {SEL_COMM, OE_SPI}};
    auto test = bench->make<SpiExternal>(dutPort, input, 500, runner.get());
    QCOMPARE(runOne(*test).result, std::string("Timed Out"));
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{{201, hex("02040901010900")}}));
}

void TesterSideTest::spiExternalRestoresAfterHostTimeOut()
{
    // Here the runner's 500 ms time-out is shorter than the driver request's own, so the runner
    // reports first.
    QVERIFY(bench->tester().setSilent(200));
    const Input<SpiExternalResult, SpiExternalParameter> input{"SPI External Communication", "", {true},
                                                               {SEL_COMM, OE_SPI}};
    auto test = bench->make<SpiExternal>(dutPort, input, 500, runner.get());
    QCOMPARE(runOne(*test).result, std::string("Timed Out"));
    // The driver request's own time-out still puts the pins back; its answer reports nothing.
    QTRY_COMPARE_WITH_TIMEOUT(MfgBench::framesOf(bench->tester().frames(), 201).size(), 2, 15000);
    // The extra wait shows that the late answer adds no second record. The last 201 payload is the
    // restoring one seen in the other SPI tests.
    QTest::qWait(300);
    QCOMPARE(runner->records().size(), 1);
    QCOMPARE(MfgBench::framesOf(bench->tester().frames(), 201).last().payload, hex("02040900010901"));
}

void TesterSideTest::gpioExternal_data()
{
    // An invalid reportedGpio keeps the tester's default report. In the "extra bit" row the tester
    // reports 3, which differs from the expected channel 1, so the row fails even though the state
    // is still true.
    QTest::addColumn<int>("line");
    QTest::addColumn<QVariant>("reportedGpio");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<bool>("passed");
    QTest::newRow("GPIO_0") << 0 << QVariant() << "State : true\nChannel : 1" << true;
    QTest::newRow("GPIO_3") << 3 << QVariant() << "State : true\nChannel : 8" << true;
    QTest::newRow("extra bit") << 0 << QVariant(3) << "State : true\nChannel : 3" << false;
}

void TesterSideTest::gpioExternal()
{
    QFETCH(int, line);
    QFETCH(QVariant, reportedGpio);
    QFETCH(QString, resultText);
    QFETCH(bool, passed);
    if (reportedGpio.isValid())
        QVERIFY(bench->configure(bench->tester(), {{"wave_done_gpio", reportedGpio.toInt()}}));
    const std::uint8_t bit = std::uint8_t(1 << line);
    const Input<GpioChannelResult, GpioExternalParameter> input{
        "GPIO External Communication", "", {true, bit},
        {0, bit, EN_GPIO, EN_GPIO_DK, EN_I2C, EN_I2C_DK, 150.0f, 50.0f, 5, 0.0f, 4}};
    auto test = bench->make<GpioExternal>(dutPort, input, 500, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(QString::fromStdString(record.expectedResult), QStringLiteral("State : true\nChannel : %1").arg(bit));
    QCOMPARE(record.passed, passed);
    // The waveform request is a fixed prefix followed by that mask as its last byte.
    const QByteArray waveform = hex("00000001000013883a9800000005000000080004") + QByteArray(1, char(bit));
    // Order is part of the check: two 201 requests, then 47 with the waveform, then 28.
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{{201, hex("020d05010d0300")},
                                                              {201, hex("020d02010d0100")},
                                                              {47, waveform},
                                                              {28, hex("00")}}));
}

void TesterSideTest::jtagProgramsResetsAndReports()
{
    const Input<bool, JtagFlashParameter> input{"JTAG Programming", "", true,
                                                {"manufacturing/PCB086/DUT_PCB086.elf", XRES, false,
                                                 BOARD_PCB_101_MANUFACTURING_TEST}};
    auto test = bench->make<JtagFlash>(dutPort, input, 45000, runner.get());
    QElapsedTimer clock;
    clock.start();
    // The clock spans the whole run, so the check below covers both the programmer's delay and the
    // settling wait.
    const TestInformation record = runOne(*test);
    // After the programmer's delay and the settling time (coarse timers may fire 5 % early).
    QVERIFY(clock.elapsed() >= (FlashTool::successDelayMs + JtagFlash::settleMs) * 9 / 10);
    QCOMPARE(record.result, std::string("True"));
    QCOMPARE(record.expectedResult, std::string("True"));
    QVERIFY(record.passed);
    // A single 201 request, the reset, and nothing else goes to the tester.
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{{201, hex("02020700020701")}}));
}

void TesterSideTest::jtagFailedProgrammingStillResets()
{
    // Programming is made to fail here, yet the single reset request is still sent afterwards.
    QVERIFY(bench->breakOpenOcd());
    const Input<bool, JtagFlashParameter> input{"JTAG Programming", "", true,
                                                {"manufacturing/PCB0136/DUT_PCB0136.elf", {1, 4}, true,
                                                 BOARD_PCB_101_MANUFACTURING_TEST}};
    auto test = bench->make<JtagFlash>(dutPort, input, 45000, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(record.result, std::string("False"));
    QVERIFY(!record.passed);
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{{201, hex("02010401010400")}}));
}

void TesterSideTest::jtagRefusedBoardTypeIsOneFailedRecord()
{
    const Input<bool, JtagFlashParameter> input{"JTAG Programming", "", true,
                                                {"manufacturing/PCB086/DUT_PCB086.elf", XRES, false,
                                                 BoardSupportType_Length}};
    auto test = bench->make<JtagFlash>(dutPort, input, 45000, runner.get());
    const TestInformation record = runOne(*test);
    QCOMPARE(record.result, std::string("False"));
    QVERIFY(!record.passed);
    QCOMPARE(runner->records().size(), 1);
    QCOMPARE(runner->timeOuts(), 0);
    QTest::qWait(200);
    QCOMPARE(testerCommands(), (QList<QPair<int, QByteArray>>{}));
}

void TesterSideTest::jtagUnacknowledgedResetTimesOut()
{
    QVERIFY(bench->breakOpenOcd());
    // Programming fails and the reset request is never acknowledged, so only the 3000 ms runner
    // time-out ends the test, with one record.
    QVERIFY(bench->tester().setSilent(201));
    const Input<bool, JtagFlashParameter> input{"JTAG Programming", "", true,
                                                {"manufacturing/PCB086/DUT_PCB086.elf", XRES, false,
                                                 BOARD_PCB_101_MANUFACTURING_TEST}};
    auto test = bench->make<JtagFlash>(dutPort, input, 3000, runner.get());
    QCOMPARE(runOne(*test).result, std::string("Timed Out"));
    QCOMPARE(runner->records().size(), 1);
}

void TesterSideTest::jtagDestroyedWhileSettlingReportsNothing()
{
    QVERIFY(bench->breakOpenOcd());
    const Input<bool, JtagFlashParameter> input{"JTAG Programming", "", true,
                                                {"manufacturing/PCB086/DUT_PCB086.elf", XRES, false,
                                                 BOARD_PCB_101_MANUFACTURING_TEST}};
    auto test = bench->make<JtagFlash>(dutPort, input, 45000, runner.get());
    // Executed directly, so the test can be destroyed between the acknowledged reset and its
    // report.
    test->execute();
    // The reset is acknowledged at once; the report would follow a second later.
    QVERIFY(QTest::qWaitFor([&]() { return !MfgBench::framesOf(bench->tester().frames(), 201).isEmpty(); }, 5000));
    QTest::qWait(200);
    test.reset();
    // Waiting longer than the settling time shows that the destroyed test sends no report.
    QTest::qWait(JtagFlash::settleMs + 300);
    QCOMPARE(runner->records().size(), 0);
}

QTEST_MAIN(TesterSideTest)
#include "tst_mfg_testerside.moc"
