#pragma once

#include "flash/FlashId.h"
#include "jtag/JtagFlash.h"
#include "lifecycle/Input.h"
#include "mcuio/McuIO.h"
#include "power/PowerValidation.h"
#include "spi/SpiExternal.h"
#include "usb/DutUsbEnum.h"
#include "waveform/DifferentialWaveformOutput.h"

#include "MfgTestPin.h"

#include <array>
#include <cstdint>
#include <vector>

// The PCB0136 board (two haptic drivers, an external flash) in its tester: pin tables and the
// input of every test position.
namespace PCB_0136 {

namespace Tester {
extern const MfgTest::Pin XRES;
extern const MfgTest::Pin IO0;
extern const MfgTest::Pin IO1;
extern const MfgTest::Pin IO2;
extern const MfgTest::Pin IO3;
extern const MfgTest::Pin OE_SPI;
extern const MfgTest::Pin D1B;
extern const MfgTest::Pin BOOT0;
extern const MfgTest::Pin SEL_COMM;
extern const MfgTest::Pin DUT_PWERUP;
extern const std::vector<MfgTest::Pin> IoPins;
} // namespace Tester

namespace DUT {
extern const MfgTest::Pin MCUIO0;
extern const MfgTest::Pin MCUIO1;
extern const MfgTest::Pin MCUIO2;
extern const MfgTest::Pin MCUIO3;
extern const std::vector<MfgTest::Pin> mcuIoPins;
} // namespace DUT

// The external flash's identification per board variant.
constexpr std::uint32_t flashId136B1 = 0x1640C8;
constexpr std::uint32_t flashId136B2 = 0x1540EF;

struct Inputs {
    // ADC0, ADC1, ADC8, ADC9, ADC10, ADC11, ADC14, ADC15
    std::array<Input<float, MfgTest::PowerValidationParameter>, 8> adc;
    Input<bool, MfgTest::JtagFlashParameter> iJtagFlash;
    Input<std::string, MfgTest::DutUsbEnumParameter> iDutUsbEnum;
    std::array<Input<bool, MfgTest::McuIOParameter>, 4> iMcuIO;
    // CH0 THD, CH1 THD, CH0 MaxV, CH1 MaxV
    std::array<Input<MfgTest::DifferentialWaveformOutputResult, MfgTest::DifferentialWaveformOutputParameter>, 4>
        iWaveformOutput;
    Input<MfgTest::SpiExternalResult, MfgTest::SpiExternalParameter> iSpiExternal;
    // Expects the "136B1" identification; a suite keeps its own copy for its variant.
    Input<MfgTest::FlashExternalResult, unsigned int> iFlash;
};

const Inputs& inputs();

} // namespace PCB_0136
