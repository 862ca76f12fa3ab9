#pragma once

#include "flash/FlashId.h"
#include "gpio/GpioExternal.h"
#include "gpio/GpioInternal.h"
#include "i2c/I2cComm.h"
#include "i2c/I2cExternal.h"
#include "jtag/JtagFlash.h"
#include "led/Led.h"
#include "lifecycle/Input.h"
#include "mcuio/McuIO.h"
#include "power/PowerValidation.h"
#include "usb/DutUsbEnum.h"
#include "waveform/WaveformOutput.h"

#include "MfgTestPin.h"

#include <array>
#include <cstdint>
#include <vector>

// The development kits PCB086 and PCB0121 in their tester: pin tables and the input of every
// test position. Both boards share the tester and its wiring.
namespace PCB_086 {

namespace Tester {
extern const MfgTest::Pin EN_I2C;
extern const MfgTest::Pin EN_GPIO;
extern const MfgTest::Pin EN_I2C_DK;
extern const MfgTest::Pin EN_GPIO_DK;
extern const MfgTest::Pin XRES;
extern const MfgTest::Pin MCUIO0;
extern const MfgTest::Pin MCUIO1;
extern const MfgTest::Pin MCUIO2;
extern const MfgTest::Pin MCUIO3;
extern const MfgTest::Pin GPIO0;
extern const MfgTest::Pin GPIO1;
extern const MfgTest::Pin GPIO2;
extern const MfgTest::Pin GPIO3;
extern const std::vector<MfgTest::Pin> mcuIoPins;
} // namespace Tester

namespace DUT {
extern const MfgTest::Pin MCUIO0;
extern const MfgTest::Pin MCUIO1;
extern const MfgTest::Pin MCUIO2;
extern const MfgTest::Pin MCUIO3;
extern const MfgTest::Pin GPIO0;
extern const MfgTest::Pin GPIO1;
extern const MfgTest::Pin GPIO2;
extern const MfgTest::Pin GPIO3;
extern const std::vector<MfgTest::Pin> mcuIoPins;
} // namespace DUT

} // namespace PCB_086

namespace PCB_0121 {
namespace Tester = PCB_086::Tester;
namespace DUT = PCB_086::DUT;
} // namespace PCB_0121

// The input of every test position of one development kit; the element k of an array belongs
// to line or channel k.
struct DevkitInputs {
    Input<float, MfgTest::PowerValidationParameter> iPowerValidation3V;
    Input<float, MfgTest::PowerValidationParameter> iPowerValidation2_8V;
    Input<float, MfgTest::PowerValidationParameter> iPowerValidation1_8V;
    Input<bool, MfgTest::JtagFlashParameter> iJtagFlash;
    Input<std::string, MfgTest::DutUsbEnumParameter> iDutUsbEnum;
    Input<MfgTest::I2cCommResult, MfgTest::I2cCommParameter> iI2cComm;
    std::array<Input<bool, MfgTest::McuIOParameter>, 4> iMcuIO;
    std::array<Input<MfgTest::GpioChannelResult, MfgTest::GpioInternalParameter>, 4> iGpioInternal;
    std::array<Input<MfgTest::WaveformOutputResult, MfgTest::WaveformOutputParameter>, 4> iWaveformOutput;
    Input<MfgTest::I2cExternalResult, MfgTest::I2cExternalParameter> iI2cExternal;
    std::array<Input<MfgTest::GpioChannelResult, MfgTest::GpioExternalParameter>, 4> iGpioExternal;
    Input<MfgTest::LedResult, MfgTest::LedParameters> iLed_0;
};

// Chip IDs of the QVR4120 as these boards report them in production.
constexpr std::uint16_t qvr4120RevBChipId = 0x000D;
constexpr std::uint16_t qvr4120RevCProductionChipId = 0x0614;

namespace PCB_086 {
const DevkitInputs& inputs();
}

namespace PCB_0121 {
const DevkitInputs& inputs();
}
