// The suites of the boards PCB086, PCB0121 and PCB0136: what they hand out, in which order and
// with which time-outs, how the list starts over, the PCB0136 board's switching and variants,
// and one whole run of each against the simulated tester and device, logged to the production
// CSV file and shown in the results grid.

#include "MfgBench.h"
#include "TestRunner.h"

#include "DevkitTestSuite.h"
#include "GuardedTest.h"
#include "TestSuite0136.h"

#include "csvlog/Csv.h"
#include "csvlog/CsvLogger.h"
#include "results/TestResultsWidget.h"

#include "flash/FlashId.h"
#include "gpio/GpioExternal.h"
#include "gpio/GpioInternal.h"
#include "i2c/I2cComm.h"
#include "i2c/I2cExternal.h"
#include "jtag/JtagFlash.h"
#include "led/Led.h"
#include "mcuio/McuIO.h"
#include "power/PowerValidation.h"
#include "spi/SpiExternal.h"
#include "usb/DutUsbEnum.h"
#include "waveform/DifferentialWaveformOutput.h"
#include "waveform/WaveformOutput.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <stdexcept>
#include <typeindex>

using namespace MfgTest;

namespace {

// Expected entry for one test a suite hands out: its name, its time-out in milliseconds, and the
// concrete test type that GuardedTest wraps.
struct Row {
    QString name;
    unsigned int timerMs;
    std::type_index type;
};

template <typename T>
Row row(const char* name, unsigned int timerMs)
{
    // type_index makes the typeid comparable with the typeid of the guarded test in
    // listOrderNamesAndTimers.
    return {QString::fromLatin1(name), timerMs, std::type_index(typeid(T))};
}

// waveformRepeat is 1 for PCB086 and 2 for PCB0121, so the list holds 6 + 4 + 4 + 4 × repeat + 1 +
// 4 + 1 entries: 24 or 28.
QList<Row> devkitRows(int waveformRepeat)
{
    QList<Row> rows{row<PowerValidation>("Power Validation 3.3V", 500), row<PowerValidation>("Power Validation 2.8V", 500),
                    row<PowerValidation>("Power Validation 1.8V", 500), row<JtagFlash>("JTAG Programming", 45000),
                    row<DutUsbEnum>("DUT Comm. Port Detection", 500), row<I2cComm>("I2C Internal Communication", 500)};
    for (const char* name : {"IO0 High", "IO1 High", "IO2 High", "IO3 High"})
        rows << row<McuIO>(name, 500);
    for (int k = 0; k < 4; ++k)
        rows << row<GpioInternal>(qPrintable(QString("GPIO_%1 Internal Communication").arg(k)), 500);
    for (int k = 0; k < 4; ++k)
        for (int time = 0; time < waveformRepeat; ++time)
            rows << row<WaveformOutput>(qPrintable(QString("CH%1 THD").arg(k)), 3000);
    rows << row<I2cExternal>("I2C External Communication", 5000);
    for (int k = 0; k < 4; ++k)
        rows << row<GpioExternal>(qPrintable(QString("GPIO_%1 External Communication").arg(k)), 500);
    // LED is the last test and has a time-out of 0.
    rows << row<Led>("LED", 0);
    return rows;
}

// 8 ADC checks, JTAG, the port check, 4 IO checks, 4 waveform checks, SPI and flash: 20 entries.
QList<Row> rows0136()
{
    QList<Row> rows;
    for (const char* name : {"ADC0 Validation VDDB V", "ADC1 Validation VDDA V", "ADC8 Validation VIO V",
                             "ADC9 Validation v3.3 V", "ADC10 Validation VBUSB V", "ADC11 Validation VDDIOB V",
                             "ADC14 Validation VDDIOA V", "ADC15 Validation VBUSA V"})
        rows << row<PowerValidation>(name, 3000);
    rows << row<JtagFlash>("JTAG Programming", 45000) << row<DutUsbEnum>("DUT Comm. Port Detection", 3000);
    for (const char* name : {"IO0 High", "IO1 High", "IO2 High", "IO3 High"})
        rows << row<McuIO>(name, 3000);
    for (const char* name : {"CH0 THD", "CH1 THD", "CH0 MaxV", "CH1 MaxV"})
        rows << row<DifferentialWaveformOutput>(name, 6000);
    rows << row<SpiExternal>("SPI External Communication", 13000) << row<FlashId>("External Flash Test", 3000);
    return rows;
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A pin as a [port, number] JSON array, the form the gpio_high setting takes.
QJsonArray pin(const Pin& p)
{
    return QJsonArray{p.port, p.number};
}

QJsonObject sampledSine(float volts, float scale, float offset)
{
    // Levels are divided by scale. For example, 60 V peak, scale 23 and offset 30 give an
    // amplitude of about 2.61 and an offset of about 1.30, always at 50.
    return {{"amplitude", volts / scale}, {"frequency", 50}, {"offset", offset / scale}};
}

// Presses "Yes" in every dialog that shows.
class YesSayer : public QObject
{
public:
    YesSayer()
    {
        // Every 50 ms it scans the top-level widgets and clicks each "Yes" button of every visible
        // dialog, counting the clicks in answered.
        connect(&poll, &QTimer::timeout, this, [this]() {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    for (QPushButton* button : dialog->findChildren<QPushButton*>())
                        if (button->text() == "Yes") {
                            ++answered;
                            button->click();
                        }
        });
        poll.start(50);
    }
    int answered = 0;

private:
    QTimer poll;
};

void layResultPictures(RuntimeFolder& runtime)
{
    const QString styles = qEnvironmentVariable("DEVKIT_SOURCE_DIR") + "/runtime/styles/";
    for (const char* name : {"pass.png", "fail.png"}) {
        QFile source(styles + name);
        if (source.open(QIODevice::ReadOnly))
            runtime.addFile(QString("styles/") + name, source.readAll());
    }
    QFile sheet(styles + "StyleSheet.css");
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// A test whose steps throw, the way a refused frame or board type would.
class ThrowingTest : public ITest
{
public:
    void setUp() override {}
    // Throws instead of reporting, so throwingTestIsOneFailedRecord can see how GuardedTest turns
    // the exception into a record.
    void execute() override { throw std::runtime_error("Failed to transmit message to application layer"); }
    void tearDown() override {}
    bool getTimeOutFlag() override { return false; }
    void setTimeOutFlag(bool) override {}
    unsigned int getTimerTime() override { return 500; }
    void specificExecution() override {}
    std::string convertResultToString() override { return "False"; }
    std::string convertExpectedResultToString() override { return "True"; }
};

// The host's view of a test on a slow build (sanitizers): its time-out stretched by the factor in
// DEVKIT_MFG_TIME_SCALE (1 when unset), everything else the test's own.
class HostView : public ITest
{
public:
    // The scale is at least 1, so an unset, zero or negative variable leaves time-outs unchanged;
    // with a value of 3, JTAG's 45000 ms becomes 135000 ms.
    explicit HostView(ITest& test)
        : test(test)
        , scale(std::max(1, qEnvironmentVariableIntValue("DEVKIT_MFG_TIME_SCALE")))
    {
    }
    void setUp() override { test.setUp(); }
    void execute() override { test.execute(); }
    void tearDown() override { test.tearDown(); }
    bool getTimeOutFlag() override { return test.getTimeOutFlag(); }
    void setTimeOutFlag(bool flag) override { test.setTimeOutFlag(flag); }
    unsigned int getTimerTime() override { return test.getTimerTime() * unsigned(scale); }
    void specificExecution() override { test.specificExecution(); }
    std::string convertResultToString() override { return test.convertResultToString(); }
    std::string convertExpectedResultToString() override { return test.convertExpectedResultToString(); }

private:
    // A reference only, so the wrapped test must outlive this view. In runWhole, both live for one
    // pass of the loop.
    ITest& test;
    int scale;
};

} // namespace

class SuitesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listOrderNamesAndTimers_data();
    void listOrderNamesAndTimers();
    void resetStartsOver();
    void throwingTestIsOneFailedRecord();
    void devkitFixturesSwitchBeforeAndAfter();
    void board0136SwitchesTheDevice();
    void board0136VariantIsKeptPerSuite();

    void fullRun086();
    void fullRun0121();
    void fullRun0136();
    void runWithoutDeviceTimesOutItsTests();

private:
    // Runs the suite the way the host does, with `prepare(row)` before each test; then logs the
    // records and shows them.
    QList<TestInformation> runWhole(ITestSuite& suite, const QString& variant, const std::function<void(int)>& prepare,
                                    const QString& shotName);
    void prepareDevkit(int chipId, int boardType);
    void checkAllPassed(const QList<TestInformation>& records, const QList<Row>& rows);

    std::unique_ptr<MfgBench> bench;
    std::unique_ptr<TestRunner> runner;
};

// A new bench and runner per test, with the tester's frames cleared, so frame counts and records
// cover only the current test.
void SuitesTest::init()
{
    bench = std::make_unique<MfgBench>();
    QVERIFY(bench->isReady());
    QVERIFY(bench->connectTester());
    QVERIFY(bench->tester().clearFrames());
    runner = std::make_unique<TestRunner>(20000);
}

void SuitesTest::cleanup()
{
    // Any contract breach the runner recorded during the test fails it here, before the runner is
    // dropped.
    if (runner)
        QCOMPARE(runner->contractBreaches(), QStringList());
    runner.reset();
    bench.reset();
    // runWhole may have applied the style sheet; it is cleared so the next test starts without it.
    qApp->setStyleSheet(QString());
}

void SuitesTest::listOrderNamesAndTimers_data()
{
    QTest::addColumn<int>("board");
    QTest::newRow("PCB086") << 86;
    QTest::newRow("PCB0121") << 121;
    QTest::newRow("PCB0136") << 136;
}

void SuitesTest::listOrderNamesAndTimers()
{
    QFETCH(int, board);
    std::unique_ptr<ITestSuite> suite;
    QList<Row> rows;
    if (board == 86) {
        suite = std::make_unique<TestSuite086>(bench->testerPort, runner.get());
        rows = devkitRows(1);
    }
    else if (board == 121) {
        suite = std::make_unique<TestSuite0121>(bench->testerPort, runner.get());
        rows = devkitRows(2);
    }
    else {
        suite = std::make_unique<TestSuite0136>(bench->testerPort, runner.get());
        rows = rows0136();
    }
    // Guards the hand-built lists themselves before comparing the suites against them.
    QCOMPARE(rows.size(), board == 86 ? 24 : board == 121 ? 28 : 20);
    QCOMPARE(suite->size(), rows.size());
    // The second pass checks that, after getNextTest has returned null once, the suite starts over
    // with the same list.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < rows.size(); ++i) {
            auto* test = dynamic_cast<GuardedTest*>(suite->getNextTest());
            QVERIFY(test);
            QCOMPARE(QString::fromStdString(test->testName()), rows[i].name);
            QCOMPARE(test->getTimerTime(), rows[i].timerMs);
            QVERIFY2(std::type_index(typeid(test->guardedTest())) == rows[i].type, qPrintable(rows[i].name));
            // Handing a test out does not change the suite's size.
            QCOMPARE(suite->size(), rows.size());
        }
        QVERIFY(!suite->getNextTest());
    }
    // Nothing is sent by handing tests out.
    QCOMPARE(MfgBench::testFrames(bench->tester().frames()).size(), 0);
}

void SuitesTest::resetStartsOver()
{
    TestSuite086 suite(bench->testerPort, runner.get());
    for (int i = 0; i < 5; ++i)
        QVERIFY(suite.getNextTest());
    // After five tests, resetTestSuite brings the suite back to its first test.
    suite.resetTestSuite();
    auto* first = dynamic_cast<GuardedTest*>(suite.getNextTest());
    QVERIFY(first);
    QCOMPARE(first->testName(), std::string("Power Validation 3.3V"));
    // The second of a PCB0121 pair is a test of its own with the same input.
    TestSuite0121 suite121(bench->testerPort, runner.get());
    // Skips the 6 fixed, 4 IO and 4 internal GPIO tests, so the next test handed out is the first
    // THD test.
    for (int i = 0; i < 14; ++i)
        suite121.getNextTest();
    ITest* firstOfPair = suite121.getNextTest();
    QCOMPARE(dynamic_cast<GuardedTest*>(firstOfPair)->testName(), std::string("CH0 THD"));
    ITest* secondOfPair = suite121.getNextTest();
    QCOMPARE(dynamic_cast<GuardedTest*>(secondOfPair)->testName(), std::string("CH0 THD"));
}

void SuitesTest::throwingTestIsOneFailedRecord()
{
    GuardedTest test(new ThrowingTest, "JTAG Programming", runner.get());
    // runTest returns true even though the test threw, and it leaves exactly one failed record.
    QVERIFY(runner->runTest(test));
    QCOMPARE(runner->records().size(), 1);
    const TestInformation record = runner->records().first();
    QCOMPARE(record.name, std::string("JTAG Programming"));
    // The record's result is the exception text prefixed with "Error: ", and the expected value
    // still comes from the test.
    QCOMPARE(record.result, std::string("Error: Failed to transmit message to application layer"));
    QCOMPARE(record.expectedResult, std::string("True"));
    QVERIFY(!record.passed);
    // A thrown exception is not counted as a time-out.
    QCOMPARE(runner->timeOuts(), 0);
}

void SuitesTest::devkitFixturesSwitchBeforeAndAfter()
{
    TestSuite086 suite(bench->testerPort, runner.get());
    ITest* test = suite.getNextTest();
    test->setUp();
    test->tearDown();
    // setUp and tearDown each send two frames, so four are waited for.
    const QList<SimulatedFrame> frames = bench->tester().waitFrames(4);
    QList<QByteArray> payloads;
    for (const SimulatedFrame& frame : MfgBench::testFrames(frames))
        payloads << frame.payload;
    // EN_I2C low, EN_I2C_DK high; EN_GPIO low, EN_GPIO_DK high; the same again after the test.
    const QByteArray i2c = hex("020d02000d0101");
    const QByteArray gpio = hex("020d05000d0301");
    QCOMPARE(payloads, QList<QByteArray>({i2c, gpio, i2c, gpio}));
}

void SuitesTest::board0136SwitchesTheDevice()
{
    TestSuite0136 suite(bench->testerPort, runner.get());
    // Any variant text is accepted here; the two frames sent differ only in their payloads.
    suite.initTestSuite("anything");
    suite.endTestSuite();
    const QList<SimulatedFrame> frames = MfgBench::testFrames(bench->tester().waitFrames(2));
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].command, 201);
    QCOMPARE(frames[0].payload, hex("05010901040b00040900030c00040000"));
    QCOMPARE(frames[1].payload, hex("05010901040b01040900030c01040000"));
}

void SuitesTest::board0136VariantIsKeptPerSuite()
{
    TestSuite0136 first(bench->testerPort, runner.get());
    TestSuite0136 second(bench->testerPort, runner.get());
    // Before any initTestSuite call, each suite expects 0x1640C8.
    QCOMPARE(first.expectedFlashId(), 0x1640C8u);
    first.initTestSuite("136B2");
    QCOMPARE(first.expectedFlashId(), 0x1540EFu);
    // The variant belongs to each suite object, so changing first leaves second at its default.
    QCOMPARE(second.expectedFlashId(), 0x1640C8u);
    // Neither lower-case "136b1" nor empty text changes the variant: it stays at the 136B2 value.
    first.initTestSuite("136b1");
    first.initTestSuite("");
    QCOMPARE(first.expectedFlashId(), 0x1540EFu);
    first.initTestSuite("136B1");
    QCOMPARE(first.expectedFlashId(), 0x1640C8u);
    second.initTestSuite("136B2");
    ITest* last = nullptr;
    for (int i = 0; i < 20; ++i)
        last = second.getNextTest();
    // The 20th test is the flash test, and it shows 0x1540EF in decimal (1392879).
    QCOMPARE(last->convertExpectedResultToString(), std::string("Expected id: 1392879"));
    QCOMPARE(first.expectedFlashId(), 0x1640C8u);
}

void SuitesTest::prepareDevkit(int chipId, int boardType)
{
    // The tester gets ADC voltages, a sampled sine and an I2C chip id, and the device gets its
    // board type and one slot with the same chip id.
    QVERIFY(bench->configure(bench->tester(), {{"adc_volts", QJsonObject{{"0", 1.65}, {"2", 1.4}, {"6", 0.9}}},
                                               {"signal", sampledSine(60.0f, 23.0f, 30.0f)},
                                               {"i2c_chip_id", chipId}}));
    QVERIFY(bench->configure(bench->dut(), {{"board_type", boardType},
                                            {"slots", QJsonArray{QJsonObject{{"chip_id", chipId}}}}}));
}

QList<TestInformation> SuitesTest::runWhole(ITestSuite& suite, const QString& variant,
                                            const std::function<void(int)>& prepare, const QString& shotName)
{
    // Clicks "Yes" in any dialog that comes up while the suite runs.
    YesSayer person;
    // The runner keeps records across runs, so only the records added after this count are
    // returned.
    const int before = runner->records().size();
    suite.initTestSuite(variant);
    int row = 0;
    while (ITest* test = suite.getNextTest()) {
        // prepare sees the 0-based index of the test about to run, which lets callers set up the
        // bench for particular rows.
        prepare(row++);
        // Each test runs through HostView, so its time-out is scaled for slow builds.
        HostView host(*test);
        runner->runTest(host);
    }
    suite.endTestSuite();
    const QList<TestInformation> records = runner->records().mid(before);

    CsvLogger log;
    const QString path = bench->runtime.path() + "/production.csv";
    const MfgTest::GlobalTestInformationHeader header{4711, "Tamrel", "Assembly", std::uint32_t(records.size()), true};
    // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which a function
    // returning a list cannot do, so the checks sit in a void lambda.
    [&]() {
        QVERIFY(log.fileInit(path, Csv::WriteMode::Rewrite));
        QVERIFY(log.appendTestResult(header, records, path));
        const Csv::Rows rows = Csv::readFile(path);
        // The file is expected to hold four rows, with every record name in the third row.
        QCOMPARE(rows.size(), 4);
        for (const TestInformation& record : records)
            QVERIFY(rows[2].contains(QString::fromStdString(record.name)));
        QVERIFY(log.pcbIdPresentInFile(4711, path));
    }();

    // Pictures and style sheet are laid on a best-effort basis, and failures are ignored, so a
    // missing source only changes the screenshots.
    layResultPictures(bench->runtime);
    TestResultsWidget grid;
    grid.resize(1100, 900);
    grid.showHeaderMessage(TestResultsWidget::Info, shotName + QStringLiteral(": %1 tests").arg(records.size()));
    for (const TestInformation& record : records)
        grid.showTestResult(record);
    grid.show();
    // Gives the grid time to lay out and paint before it is grabbed.
    QTest::qWait(100);
    const QString shots = qEnvironmentVariable("DEVKIT_SHOTS_DIR");
    // Screenshots are saved only when DEVKIT_SHOTS_DIR is set: one as shown, and one after
    // scrolling to the bottom when the grid has a scroll area.
    if (!shots.isEmpty()) {
        grid.grab().save(QDir(shots).filePath(shotName + ".png"));
        if (auto* area = grid.findChild<QScrollArea*>()) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QTest::qWait(50);
            grid.grab().save(QDir(shots).filePath(shotName + "-end.png"));
        }
    }
    return records;
}

void SuitesTest::checkAllPassed(const QList<TestInformation>& records, const QList<Row>& rows)
{
    QCOMPARE(records.size(), rows.size());
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(QString::fromStdString(records[i].name), rows[i].name);
        QVERIFY2(records[i].passed, qPrintable(rows[i].name + ": " + QString::fromStdString(records[i].result)));
    }
    // Passing records alone are not enough; no test may have timed out either.
    QCOMPARE(runner->timeOuts(), 0);
}

void SuitesTest::fullRun086()
{
    prepareDevkit(0x000D, BOARD_PCB_086_QVR4120_DEVKIT);
    TestSuite086 suite(bench->testerPort, runner.get());
    const QList<TestInformation> records = runWhole(suite, QString(), [&](int row) {
        // Rows 6 to 9 are IO0 to IO3 High, so before each one the device drives the matching pin
        // high (index row − 6, from 0 to 3).
        if (row >= 6 && row < 10)
            bench->configure(bench->dut(), {{"gpio_high", QJsonArray{pin(PCB_086::DUT::mcuIoPins[std::size_t(row - 6)])}}});
    }, "suite-PCB086");
    checkAllPassed(records, devkitRows(1));
}

void SuitesTest::fullRun0121()
{
    prepareDevkit(0x0614, BOARD_PCB_121_QVR4120_DEVKIT);
    TestSuite0121 suite(bench->testerPort, runner.get());
    const QList<TestInformation> records = runWhole(suite, QString(), [&](int row) {
        if (row >= 6 && row < 10)
            bench->configure(bench->dut(), {{"gpio_high", QJsonArray{pin(PCB_0121::DUT::mcuIoPins[std::size_t(row - 6)])}}});
    }, "suite-PCB0121");
    checkAllPassed(records, devkitRows(2));
}

void SuitesTest::fullRun0136()
{
    // Channels 0, 1, 6 and 11 read 2.5 V, and channels 4, 5, 7 and 10 read 1.65 V.
    QJsonObject volts;
    for (int channel : {0, 1, 6, 11})
        volts.insert(QString::number(channel), 2.5);
    for (int channel : {4, 5, 7, 10})
        volts.insert(QString::number(channel), 1.65);
    QVERIFY(bench->configure(bench->tester(), {{"adc_volts", volts}}));
    // The device reports 0x1540EF, the id that the 136B2 variant expects.
    QVERIFY(bench->configure(bench->dut(), {{"flash_id", 0x1540EF}}));
    TestSuite0136 suite(bench->testerPort, runner.get());
    const QList<TestInformation> records = runWhole(suite, "136B2", [&](int row) {
        // On PCB0136 the IO tests are rows 10 to 13, after 8 ADC checks, JTAG and the port check.
        if (row >= 10 && row < 14)
            bench->configure(bench->dut(), {{"gpio_high", QJsonArray{pin(PCB_0136::DUT::mcuIoPins[std::size_t(row - 10)])}}});
        // Row 14 is CH0 THD and gets a 60 V sine; row 16, CH0 MaxV, gets 190 V. Both use scale
        // 34.34, so 60 V becomes an amplitude of about 1.75.
        if (row == 14)
            bench->configure(bench->tester(), {{"signal", sampledSine(60.0f, 34.34f, 0.0f)}});
        if (row == 16)
            bench->configure(bench->tester(), {{"signal", sampledSine(190.0f, 34.34f, 0.0f)}});
    }, "suite-PCB0136");
    checkAllPassed(records, rows0136());
    QCOMPARE(records.last().expectedResult, std::string("Expected id: 1392879"));
}

void SuitesTest::runWithoutDeviceTimesOutItsTests()
{
    // The device under test never shows up on USB: every test that needs it times out once, the
    // others report as usual, and the run goes to its end.
    QVERIFY(bench->dut().hangUp());
    TestSuite0136 suite(bench->testerPort, runner.get());
    suite.initTestSuite("136B1");
    while (ITest* test = suite.getNextTest())
        runner->runTest(*test);
    suite.endTestSuite();
    const QList<TestInformation>& records = runner->records();
    // Every test still leaves a record: all 20 of them.
    QCOMPARE(records.size(), 20);
    QStringList timedOut;
    for (const TestInformation& record : records)
        if (record.result == "Timed Out")
            timedOut << QString::fromStdString(record.name);
    QCOMPARE(timedOut, QStringList({"DUT Comm. Port Detection", "IO0 High", "IO1 High", "IO2 High", "IO3 High",
                                    "CH0 THD", "CH1 THD", "CH0 MaxV", "CH1 MaxV", "External Flash Test"}));
    // The ten time-outs counted by the runner are exactly the ten records listed above.
    QCOMPARE(runner->timeOuts(), 10);
}

QTEST_MAIN(SuitesTest)
#include "tst_mfg_suites.moc"
