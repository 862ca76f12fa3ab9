/*
 * Lays out each kit's list of rows, each giving a kind, a line index and a timer, and turns row i
 * into a freshly built test on request. Both kits get fixtures that set the tester's I2C and GPIO
 * enable pins. Each kind reads its input from the kit's table, indexed by the row's k where the
 * kind is per line. The list holds 20 + 4 x waveformRepeat rows.
 */
#include "DevkitTestSuite.h"

namespace {

using Row = DevkitRow;

// Timers in milliseconds handed to each test; the LED row gets 0.
constexpr unsigned int shortMs = 500;
constexpr unsigned int jtagMs = 45000;
constexpr unsigned int waveformMs = 3000;
constexpr unsigned int i2cExternalMs = 5000;

// Repeats are grouped by line: with repeat 2 the order is CH0, CH0, CH1, CH1, CH2, CH2, CH3, CH3.
void appendLines(std::vector<Row>& rows, Row::Kind kind, int repeat = 1, unsigned int timerMs = shortMs)
{
    for (int k = 0; k < 4; ++k)
        for (int time = 0; time < repeat; ++time)
            rows.push_back({kind, k, timerMs});
}

// The order of both kits; `waveformRepeat` runs each channel's waveform test that many times.
std::vector<Row> devkitRows(int waveformRepeat)
{
    // The six single rows come first, in this order, and always carry index 0.
    std::vector<Row> rows{{Row::Power3V, 0, shortMs},   {Row::Power2_8V, 0, shortMs}, {Row::Power1_8V, 0, shortMs},
                          {Row::Jtag, 0, jtagMs},        {Row::UsbEnum, 0, shortMs},   {Row::I2cInternal, 0, shortMs}};
    appendLines(rows, Row::McuIo);
    appendLines(rows, Row::GpioInternal);
    appendLines(rows, Row::Waveform, waveformRepeat, waveformMs);
    rows.push_back({Row::I2cExternal, 0, i2cExternalMs});
    appendLines(rows, Row::GpioExternal);
    rows.push_back({Row::Led, 0, 0});
    return rows;
}

} // namespace

// Base classes are initialised before members, so rows.size() is read here before rows is moved
// into the member. The inputs reference points to a table built once inside the static inputs().
DevkitTestSuite::DevkitTestSuite(Communication::Port& tester, IResultCallback* callback, const DevkitInputs& inputs,
                                 std::vector<DevkitRow> rows)
    : BoardTestSuite(tester, callback, std::int32_t(rows.size()))
    , inputs(inputs)
    , rows(std::move(rows))
{
}

ISetUp* DevkitTestSuite::newSetUp()
{
    using namespace PCB_086;
    // Every call builds a new fixture, and build() asks for one setup and one teardown per test.
    return new SetUp086(testerPort.getCommStack(), Tester::EN_I2C, Tester::EN_GPIO, Tester::EN_I2C_DK,
                        Tester::EN_GPIO_DK);
}

ITearDown* DevkitTestSuite::newTearDown()
{
    using namespace PCB_086;
    return new TearDown086(testerPort.getCommStack(), Tester::EN_I2C, Tester::EN_GPIO, Tester::EN_I2C_DK,
                           Tester::EN_GPIO_DK);
}

ITest* DevkitTestSuite::buildRow(int index)
{
    using namespace MfgTest;
    const Row& row = rows[std::size_t(index)];
    // Used only by the kinds that have four lines; the other kinds carry 0 and ignore it.
    const std::size_t k = std::size_t(row.k);
    switch (row.kind) {
    case Row::Power3V:
        return build<PowerValidation>(inputs.iPowerValidation3V, row.timerMs);
    case Row::Power2_8V:
        return build<PowerValidation>(inputs.iPowerValidation2_8V, row.timerMs);
    case Row::Power1_8V:
        return build<PowerValidation>(inputs.iPowerValidation1_8V, row.timerMs);
    case Row::Jtag:
        return build<JtagFlash>(inputs.iJtagFlash, row.timerMs);
    case Row::UsbEnum:
        return build<DutUsbEnum>(inputs.iDutUsbEnum, row.timerMs);
    case Row::I2cInternal:
        return build<I2cComm>(inputs.iI2cComm, row.timerMs);
    case Row::McuIo:
        return build<McuIO>(inputs.iMcuIO[k], row.timerMs);
    case Row::GpioInternal:
        return build<GpioInternal>(inputs.iGpioInternal[k], row.timerMs);
    case Row::Waveform:
        return build<WaveformOutput>(inputs.iWaveformOutput[k], row.timerMs);
    case Row::I2cExternal:
        return build<I2cExternal>(inputs.iI2cExternal, row.timerMs);
    case Row::GpioExternal:
        return build<GpioExternal>(inputs.iGpioExternal[k], row.timerMs);
    case Row::Led:
        return build<MfgTest::Led>(inputs.iLed_0, row.timerMs);
    }
    return nullptr;
}

// A repeat of 1 gives 20 + 4 = 24 rows.
TestSuite086::TestSuite086(Communication::Port& tester, IResultCallback* callback)
    : DevkitTestSuite(tester, callback, PCB_086::inputs(), devkitRows(1))
{
}

// A repeat of 2 gives 20 + 8 = 28 rows.
TestSuite0121::TestSuite0121(Communication::Port& tester, IResultCallback* callback)
    : DevkitTestSuite(tester, callback, PCB_0121::inputs(), devkitRows(2))
{
}
