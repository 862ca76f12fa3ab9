// The tests that talk to the device under test over its own connection: finding and connecting
// its port, its board information, the MCU IO lines, the GPIO lines seen from the device and the
// external flash, each with the exact requests it sends, its texts, verdicts and time-out.

#include "MfgBench.h"
#include "TestRunner.h"

#include "flash/FlashId.h"
#include "gpio/GpioInternal.h"
#include "i2c/I2cComm.h"
#include "mcuio/McuIO.h"
#include "usb/DutUsbEnum.h"

#include <QJsonArray>
#include <QtTest>

using namespace MfgTest;

namespace {

// Enable lines handed to I2cComm through i2cCommInput; a Pin holds a port and a number, which
// mcuIo appends as separate bytes.
const Pin EN_I2C{13, 2};
const Pin EN_I2C_DK{13, 1};
const std::vector<Pin> testerPins{{7, 2}, {7, 4}, {7, 5}, {7, 6}};
const std::vector<Pin> dutPins{{7, 4}, {7, 5}, {7, 6}, {7, 7}};

// Turns a string of hex digit pairs into raw bytes, so expected frame payloads can be written
// compactly.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

using Commands = MfgBench::Commands;

// The expected count of chips is fixed at 1, so a device reporting two matching chips still fails,
// as i2cCommTwoSlotsAgainstOneFail checks. The default single chip id 0x000D appears as "ChipId:
// 13" in the result text.
Input<I2cCommResult, I2cCommParameter> i2cCommInput(std::vector<std::uint16_t> chipIds = {0x000D})
{
    return {"I2C Internal Communication", "", {BOARD_PCB_086_QVR4120_DEVKIT, 1, std::move(chipIds)},
            {EN_I2C, EN_I2C_DK, BOARD_PCB_086_QVR4120_DEVKIT}};
}

// Builds the "slots" setting for the simulated device, one object per chip: {0x000D, 0x000D} gives
// two slots with chip_id 13.
QJsonArray slotsWithChips(std::initializer_list<int> chipIds)
{
    QJsonArray list;
    for (int chipId : chipIds)
        list.append(QJsonObject{{"chip_id", chipId}});
    return list;
}

} // namespace

// Qt Test runs each private slot as a test function, calling init() before and cleanup() after it;
// each *_data slot feeds rows to the slot of the same name without that suffix.
class DutSideTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usbEnumConnectsTheDutPort();
    void usbEnumSkipsTheTestersOwnPort();
    void usbEnumWithoutDutTimesOut();
    void usbEnumReconnectsAnOpenPort();

    void i2cCommUsesTheOpenConnection();
    void i2cCommConnectsAndWaitsForTheBoardInformation();
    void i2cCommWithoutDutReportsAtOnce();
    void i2cCommTwoSlotsAgainstOneFail();

    void mcuIo_data();
    void mcuIo();
    void mcuIoUnacknowledgedWriteReadsNothing();

    void gpioInternal_data();
    void gpioInternal();

    void flashId_data();
    void flashId();
    void flashIdOfFiveBytesTimesOut();

private:
    // QVERIFY fails with a bare return, which cannot compile in a function returning a value;
    // inside the lambda it only leaves the lambda, so a missing record is reported and the last
    // record, or a default one, is still returned.
    TestInformation run(ITest& test)
    {
        [&]() { QVERIFY(runner->runTest(test)); }();
        return runner->records().isEmpty() ? TestInformation{} : runner->records().last();
    }
    // Frames are cleared only after a successful connect (short-circuit), so dutCommands() later
    // shows just what the test under check sent.
    bool dutConnected() { return bench->connectDut(*dutPort) && bench->dut().clearFrames(); }
    Commands testerCommands() { return MfgBench::commandsOf(bench->tester().frames()); }
    Commands dutCommands() { return MfgBench::commandsOf(bench->dut().frames()); }

    std::unique_ptr<MfgBench> bench;
    std::unique_ptr<TestRunner> runner;
    std::unique_ptr<Communication::Port> dutPort;
};

// A fresh bench, port and runner per test function, so frame logs, time-out counts and breaches
// start empty; the tester's frames are cleared for the same reason.
void DutSideTest::init()
{
    bench = std::make_unique<MfgBench>();
    QVERIFY(bench->isReady());
    QVERIFY(bench->connectTester());
    QVERIFY(bench->tester().clearFrames());
    dutPort = std::make_unique<Communication::Port>();
    runner = std::make_unique<TestRunner>();
}

// Any second record or missing record seen by the runner fails the test function here, before the
// runner is destroyed.
void DutSideTest::cleanup()
{
    if (runner)
        QCOMPARE(runner->contractBreaches(), QStringList());
    runner.reset();
    dutPort.reset();
    bench.reset();
}

// Runs with a 3000 ms timer; the result must be the name the simulated device announces.
void DutSideTest::usbEnumConnectsTheDutPort()
{
    auto test = bench->make<DutUsbEnum>(*dutPort, Input<std::string, DutUsbEnumParameter>{"DUT Comm. Port Detection", "", "N/A", {3000}},
                                        3000, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(QString::fromStdString(record.result), bench->dut().announcedName());
    QCOMPARE(record.expectedResult, std::string("N/A"));
    QVERIFY(record.passed);
    // The test object is destroyed first, to show the port it connected outlives it. Exactly one
    // frame 35 is seen, unlike i2cCommUsesTheOpenConnection, where an already open port gets none.
    test.reset();
    // The connection stays for the tests after it.
    QTRY_COMPARE(dutPort->getState(), Communication::Port::Connected);
    QCOMPARE(MfgBench::framesOf(bench->dut().frames(), 35).size(), 1);
}

// With the 500 ms timer expiring, the record is "Timed Out" and dutPort is left untouched.
void DutSideTest::usbEnumSkipsTheTestersOwnPort()
{
    // The tester's connection on the only "DUT" port: that port is not taken for the device.
    bench->testerPort.disconnect();
    QVERIFY(bench->connectDut(bench->testerPort));
    auto test = bench->make<DutUsbEnum>(*dutPort, Input<std::string, DutUsbEnumParameter>{"DUT Comm. Port Detection", "", "N/A", {3000}},
                                        500, runner.get());
    QCOMPARE(run(*test).result, std::string("Timed Out"));
    QCOMPARE(dutPort->getState(), Communication::Port::Disconnected);
}

// The 500 ms host timer fires once, so timeOuts() is 1 and the record is "Timed Out" against
// "N/A".
void DutSideTest::usbEnumWithoutDutTimesOut()
{
    QVERIFY(bench->dut().hangUp());
    auto test = bench->make<DutUsbEnum>(*dutPort, Input<std::string, DutUsbEnumParameter>{"DUT Comm. Port Detection", "", "N/A", {3000}},
                                        500, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("Timed Out"));
    QCOMPARE(record.expectedResult, std::string("N/A"));
    QVERIFY(!record.passed);
    QCOMPARE(runner->timeOuts(), 1);
}

// Starting from an already connected dutPort, the test still passes and leaves the port connected.
void DutSideTest::usbEnumReconnectsAnOpenPort()
{
    QVERIFY(dutConnected());
    auto test = bench->make<DutUsbEnum>(*dutPort, Input<std::string, DutUsbEnumParameter>{"DUT Comm. Port Detection", "", "N/A", {3000}},
                                        3000, runner.get());
    QVERIFY(run(*test).passed);
    QTRY_COMPARE(dutPort->getState(), Communication::Port::Connected);
}

// Exactly one command 201 with this fixed payload goes to the tester; the device's port is reused
// as is.
void DutSideTest::i2cCommUsesTheOpenConnection()
{
    QVERIFY(bench->configure(bench->dut(), {{"slots", slotsWithChips({0x000D})}}));
    QVERIFY(dutConnected());
    auto test = bench->make<I2cComm>(*dutPort, i2cCommInput(), 500, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("BoardApp: 8\n #IC: 1\n ChipId: 13\n "));
    QCOMPARE(record.expectedResult, std::string("BoardApp: 8\n #IC: 1\n ChipId: 13\n "));
    QVERIFY(record.passed);
    QCOMPARE(testerCommands(), (Commands{{201, hex("020d01000d0201")}}));
    test.reset();
    QCOMPARE(dutPort->getState(), Communication::Port::Connected);
    QCOMPARE(MfgBench::framesOf(bench->dut().frames(), 35).size(), 0);
}

// The port is not connected beforehand. Chip id 0x0614 prints as 1556, and the expected board type
// is changed so board type 19 matches; timeOuts() 0 shows the record came before the 3000 ms
// timer.
void DutSideTest::i2cCommConnectsAndWaitsForTheBoardInformation()
{
    QVERIFY(bench->configure(bench->dut(), {{"board_type", 19}, {"slots", slotsWithChips({0x0614})}}));
    Input<I2cCommResult, I2cCommParameter> input = i2cCommInput({0x0614});
    input.expectedResult.boardType = BOARD_PCB_121_QVR4120_DEVKIT;
    auto test = bench->make<I2cComm>(*dutPort, input, 3000, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("BoardApp: 19\n #IC: 1\n ChipId: 1556\n "));
    QVERIFY(record.passed);
    QCOMPARE(runner->timeOuts(), 0);
}

// Without a device the record comes before the 500 ms timer, with board type and chip count both 0
// and no chip line.
void DutSideTest::i2cCommWithoutDutReportsAtOnce()
{
    QVERIFY(bench->dut().hangUp());
    auto test = bench->make<I2cComm>(*dutPort, i2cCommInput(), 500, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("BoardApp: 0\n #IC: 0\n "));
    QVERIFY(!record.passed);
    QCOMPARE(runner->timeOuts(), 0);
}

// Both chip ids match, but two chips against the expected count of 1 fail.
void DutSideTest::i2cCommTwoSlotsAgainstOneFail()
{
    QVERIFY(bench->configure(bench->dut(), {{"slots", slotsWithChips({0x000D, 0x000D})}}));
    QVERIFY(dutConnected());
    auto test = bench->make<I2cComm>(*dutPort, i2cCommInput(), 500, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("BoardApp: 8\n #IC: 2\n ChipId: 13\n ChipId: 13\n "));
    QVERIFY(!record.passed);
}

// line selects the pin pair; highPins are the device pins the simulation reports high; a non-empty
// dutAnswer replaces the simulated reply to command 202. The "all high" row fails although its own
// pin is high, so other pins reading high also fail the line.
void DutSideTest::mcuIo_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("dutAnswer"); // empty: the simulated wiring answers
    QTest::addColumn<QJsonArray>("highPins");
    QTest::addColumn<QString>("resultText");
    QTest::newRow("IO1 wired") << 1 << "" << QJsonArray{QJsonArray{7, 5}} << "True";
    QTest::newRow("IO2 reads low, IO1 high") << 2 << "" << QJsonArray{QJsonArray{7, 5}} << "False";
    QTest::newRow("all high") << 0 << "" << QJsonArray{QJsonArray{7, 4}, QJsonArray{7, 5}, QJsonArray{7, 6}, QJsonArray{7, 7}}
                              << "False";
    QTest::newRow("three of four") << 0 << "03070401070500070600" << QJsonArray{} << "False";
    QTest::newRow("any order") << 3 << "04070700070701070400070500" << QJsonArray{} << "False";
    QTest::newRow("any order, right pin") << 3 << "04070701070600070400070500" << QJsonArray{} << "True";
}

// Reply and configuration are set before connecting, since dutConnected() clears the frames logged
// so far.
void DutSideTest::mcuIo()
{
    QFETCH(int, line);
    QFETCH(QString, dutAnswer);
    QFETCH(QJsonArray, highPins);
    QFETCH(QString, resultText);
    QVERIFY(bench->configure(bench->dut(), {{"gpio_high", highPins}}));
    if (!dutAnswer.isEmpty())
        QVERIFY(bench->dut().setReply(202, 0, QByteArray::fromHex(dutAnswer.toLatin1())));
    QVERIFY(dutConnected());
    const std::size_t k = std::size_t(line);
    const Input<bool, McuIOParameter> input{"IO High", "", true, {testerPins, dutPins, testerPins[k], dutPins[k]}};
    auto test = bench->make<McuIO>(*dutPort, input, 500, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(record.expectedResult, std::string("True"));
    QCOMPARE(record.passed, resultText == "True");
    QByteArray write = hex("05070200070400070500070600");
    write += char(testerPins[k].port);
    write += char(testerPins[k].number);
    write += char(1);
    QCOMPARE(testerCommands(), (Commands{{201, write}}));
    QCOMPARE(dutCommands(), (Commands{{202, hex("040704070507060707")}}));
}

// With the tester's reply to 201 set to a single byte, the test never reaches the device: it ends
// on its 500 ms timer and the device side logs no command.
void DutSideTest::mcuIoUnacknowledgedWriteReadsNothing()
{
    QVERIFY(bench->tester().setReply(201, 0, hex("00")));
    QVERIFY(dutConnected());
    const Input<bool, McuIOParameter> input{"IO0 High", "", true, {testerPins, dutPins, testerPins[0], dutPins[0]}};
    auto test = bench->make<McuIO>(*dutPort, input, 500, runner.get());
    QCOMPARE(run(*test).result, std::string("Timed Out"));
    QCOMPARE(dutCommands(), Commands{});
}

void DutSideTest::gpioInternal_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("event"); // empty: the played selection comes back
    QTest::addColumn<QString>("resultText");
    QTest::newRow("GPIO_0") << 0 << "" << "State : true\nChannel : 1";
    QTest::newRow("GPIO_2") << 2 << "" << "State : true\nChannel : 4";
    QTest::newRow("not done") << 1 << "0002" << "State : false\nChannel : 2";
    QTest::newRow("other line") << 0 << "0102" << "State : true\nChannel : 2";
}

// The event is sent 50 ms after start from a single-shot timer, which fires while run() waits in
// the event loop for the record.
void DutSideTest::gpioInternal()
{
    QFETCH(int, line);
    QFETCH(QString, event);
    QFETCH(QString, resultText);
    QVERIFY(dutConnected());
    if (!event.isEmpty())
        QVERIFY(bench->dut().setReply(28, 0)); // plays without an event of its own
    // The same bit goes into the expected result and the parameters and ends as the last byte of
    // the waveform command 47.
    const std::uint8_t bit = std::uint8_t(1 << line);
    const Input<GpioChannelResult, GpioInternalParameter> input{"GPIO Internal Communication", "", {true, bit},
                                                                {0, bit, 150.0f, 50.0f, 5, 0.0f, 4}};
    auto test = bench->make<GpioInternal>(*dutPort, input, 500, runner.get());
    if (!event.isEmpty()) {
        QTimer::singleShot(50, [&]() { bench->dut().sendEvent(29, QByteArray::fromHex(event.toLatin1())); });
    }
    const TestInformation record = run(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    // The verdict passes exactly on rows without an injected event.
    QCOMPARE(record.passed, event.isEmpty());
    const QByteArray waveform = hex("00000001000013883a9800000005000000080004") + QByteArray(1, char(bit));
    QCOMPARE(dutCommands(), (Commands{{47, waveform}, {28, hex("00")}}));
    QCOMPARE(testerCommands(), Commands{});
}

// answer is the device's reply to command 210, read as one big-endian number: "001640c8" is
// 0x1640C8, printed as 1458376; 0x1540EF prints as 1392879 and "ffffffff" as 4294967295.
void DutSideTest::flashId_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("136B1") << "001640c8" << 0x1640C8u << "Id of the flash : 1458376" << "Expected id: 1458376";
    QTest::newRow("136B2 expected") << "001640c8" << 0x1540EFu << "Id of the flash : 1458376" << "Expected id: 1392879";
    QTest::newRow("all ones") << "ffffffff" << 0x1640C8u << "Id of the flash : 4294967295" << "Expected id: 1458376";
}

// Only the first row passes, where reply and expected id are both 0x1640C8; command 210 is sent
// once with an empty payload.
void DutSideTest::flashId()
{
    QFETCH(QString, answer);
    QFETCH(uint, expected);
    QFETCH(QString, resultText);
    QFETCH(QString, expectedText);
    QVERIFY(bench->dut().setReply(210, 0, QByteArray::fromHex(answer.toLatin1())));
    QVERIFY(dutConnected());
    auto test = bench->make<FlashId>(*dutPort, Input<FlashExternalResult, unsigned int>{"External Flash Test", "", {expected}, 0},
                                     3000, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QCOMPARE(QString::fromStdString(record.expectedResult), expectedText);
    QCOMPARE(record.passed, answer == "001640c8" && expected == 0x1640C8u);
    QCOMPARE(dutCommands(), (Commands{{210, {}}}));
}

// A five-byte reply is not taken as an id, so the test ends on its 500 ms timer with "Timed Out".
void DutSideTest::flashIdOfFiveBytesTimesOut()
{
    QVERIFY(bench->dut().setReply(210, 0, hex("001640c800")));
    QVERIFY(dutConnected());
    auto test = bench->make<FlashId>(*dutPort, Input<FlashExternalResult, unsigned int>{"External Flash Test", "", {0x1640C8}, 0},
                                     500, runner.get());
    QCOMPARE(run(*test).result, std::string("Timed Out"));
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(DutSideTest)
#include "tst_mfg_dutside.moc"
