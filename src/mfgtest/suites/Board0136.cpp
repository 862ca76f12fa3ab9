/*
 * Defines the PCB0136 tester and DUT pin tables and builds that board's input table. The table is
 * built once, on the first call to inputs(). The suite takes each test's name, expected result and
 * parameter from that table.
 */
#include "Board0136.h"

namespace PCB_0136 {

namespace Tester {
const MfgTest::Pin XRES{1, 4};
const MfgTest::Pin IO0{1, 5};
const MfgTest::Pin IO1{1, 6};
const MfgTest::Pin IO2{1, 7};
const MfgTest::Pin IO3{1, 8};
const MfgTest::Pin OE_SPI{1, 9};
const MfgTest::Pin D1B{3, 12};
const MfgTest::Pin BOOT0{4, 0};
const MfgTest::Pin SEL_COMM{4, 9};
const MfgTest::Pin DUT_PWERUP{4, 11};
const std::vector<MfgTest::Pin> IoPins{IO0, IO1, IO2, IO3};
} // namespace Tester

namespace DUT {
const MfgTest::Pin MCUIO0{1, 4};
const MfgTest::Pin MCUIO1{1, 5};
const MfgTest::Pin MCUIO2{1, 6};
const MfgTest::Pin MCUIO3{1, 7};
const std::vector<MfgTest::Pin> mcuIoPins{MCUIO0, MCUIO1, MCUIO2, MCUIO3};
} // namespace DUT

namespace {

// Every rail shares the parameter value 2.0 and differs only in its expected volts and channel.
Input<float, MfgTest::PowerValidationParameter> rail(const char* name, float volts, std::uint8_t channel)
{
    return {name, "V", volts, {2.0f, channel}};
}

// The amplitude serves as both the expected result's first value and a parameter. CH0 rows use
// slot 0 with channels 2 and 3; CH1 rows use slot 1 with channels 8 and 9.
Input<MfgTest::DifferentialWaveformOutputResult, MfgTest::DifferentialWaveformOutputParameter>
output(const char* name, float amplitude, std::uint8_t slot, float offset, std::uint8_t channelA,
       std::uint8_t channelB)
{
    return {name, "", {amplitude, 50.0f, 0.4f},
            {slot, 1, 50.0f, amplitude, 5, offset, 4, 34.34f, channelA, channelB, false, 2}};
}

Inputs makeInputs()
{
    // The braces follow the member order of Inputs. The empty braces stand for the four MCU IO
    // inputs, which the loop below fills. The USB row's "N/A" accepts any non-empty port text, and
    // the flash row expects the B1 identification.
    Inputs in{
        {rail("ADC0 Validation VDDB V", 5.0f, 0), rail("ADC1 Validation VDDA V", 5.0f, 1),
         rail("ADC8 Validation VIO V", 3.3f, 4), rail("ADC9 Validation v3.3 V", 3.3f, 5),
         rail("ADC10 Validation VBUSB V", 5.0f, 6), rail("ADC11 Validation VDDIOB V", 3.3f, 7),
         rail("ADC14 Validation VDDIOA V", 3.3f, 10), rail("ADC15 Validation VBUSA V", 5.0f, 11)},
        {"JTAG Programming", "", true,
         {"manufacturing/PCB0136/DUT_PCB0136.elf", Tester::XRES, false, BOARD_PCB_101_MANUFACTURING_TEST}},
        {"DUT Comm. Port Detection", "", "N/A", {3000}},
        {},
        {output("CH0 THD", 60.0f, 0, 30.0f, 2, 3), output("CH1 THD", 60.0f, 1, 30.0f, 8, 9),
         output("CH0 MaxV", 190.0f, 0, 0.0f, 2, 3), output("CH1 MaxV", 190.0f, 1, 0.0f, 8, 9)},
        {"SPI External Communication", "", {true}, {Tester::SEL_COMM, Tester::OE_SPI}},
        {"External Flash Test", "", {flashId136B1}, 0},
    };
    // Each row gets all four pin lists plus its own pair: k = 2 gives "IO2 High" with tester IO2
    // and DUT MCUIO2.
    for (std::size_t k = 0; k < 4; ++k)
        in.iMcuIO[k] = {"IO" + std::to_string(k) + " High", "", true,
                        {Tester::IoPins, DUT::mcuIoPins, Tester::IoPins[k], DUT::mcuIoPins[k]}};
    return in;
}

} // namespace

const Inputs& inputs()
{
    // Later calls return the same object, so a suite holding a reference to it keeps a valid
    // table.
    static const Inputs table = makeInputs();
    return table;
}

} // namespace PCB_0136
