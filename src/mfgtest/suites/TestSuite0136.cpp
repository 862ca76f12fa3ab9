/*
 * Builds the twenty tests of a PCB0136 board by row number and powers the device under test on and
 * off around a run through tester GPIOs. initTestSuite sets the expected flash ID from the
 * variant, powers the device and rewinds testIndex. endTestSuite powers it off and rewinds
 * testIndex again. buildRow maps each row to a test type, its input from PCB_0136::inputs() and
 * its own timer time.
 */
#include "TestSuite0136.h"

#include "SetGpioCommand.h"

namespace {

// Must match the last row of buildRow: rows 0 to 18 are named, and row 19 falls through to the
// flash test.
constexpr std::int32_t rowCount = 20;
constexpr unsigned int shortMs = 3000;
constexpr unsigned int jtagMs = 45000;
constexpr unsigned int waveformMs = 6000;
constexpr unsigned int spiMs = 13000;

// Rows 0 to 7 are the rails, then these.
enum Row { Jtag = 8, UsbEnum = 9, FirstMcuIo = 10, FirstWaveform = 14, Spi = 18 }; // the flash test closes the list

} // namespace

TestSuite0136::TestSuite0136(Communication::Port& tester, IResultCallback* callback)
    : BoardTestSuite(tester, callback, rowCount)
    , iFlash(PCB_0136::inputs().iFlash)
{
}

void TestSuite0136::initTestSuite(QString variant)
{
    // An unknown variant leaves iFlash as the last call set it, or as the inputs set it at
    // construction.
    if (variant == QLatin1String("136B1"))
        iFlash.expectedResult.flashId = PCB_0136::flashId136B1;
    else if (variant == QLatin1String("136B2"))
        iFlash.expectedResult.flashId = PCB_0136::flashId136B2;
    dutEnable(true);
    testIndex = 0;
}

void TestSuite0136::endTestSuite()
{
    dutEnable(false);
    testIndex = 0;
}

void TestSuite0136::dutEnable(bool on)
{
    using namespace PCB_0136::Tester;
    QueryCmd::SetGpio setGpio(testerPort.getCommStack());
    // DUT_PWERUP and D1B take the opposite of on, so switching the device on drives them false.
    // OE_SPI stays true, and SEL_COMM and BOOT0 stay false either way.
    setGpio.request({OE_SPI, DUT_PWERUP, SEL_COMM, D1B, BOOT0}, {true, !on, false, !on, false}, nullptr);
}

ITest* TestSuite0136::buildRow(int row)
{
    using namespace MfgTest;
    const PCB_0136::Inputs& in = PCB_0136::inputs();
    if (row < Jtag)
        return build<PowerValidation>(in.adc[std::size_t(row)], shortMs);
    if (row == Jtag)
        return build<JtagFlash>(in.iJtagFlash, jtagMs);
    if (row == UsbEnum)
        return build<DutUsbEnum>(in.iDutUsbEnum, shortMs);
    // Rows 10 to 13 use McuIO inputs 0 to 3; for example, row 12 uses index 2.
    if (row < FirstWaveform)
        return build<McuIO>(in.iMcuIO[std::size_t(row - FirstMcuIo)], shortMs);
    // Rows 14 to 17 use waveform inputs 0 to 3.
    if (row < Spi)
        return build<DifferentialWaveformOutput>(in.iWaveformOutput[std::size_t(row - FirstWaveform)], waveformMs);
    if (row == Spi)
        return build<SpiExternal>(in.iSpiExternal, spiMs);
    // Row 19, and any row past it, builds the flash test with this suite's own iFlash.
    return build<FlashId>(iFlash, shortMs);
}
