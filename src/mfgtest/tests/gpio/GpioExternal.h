#pragma once

#include "fixtures/SwitchController.h"
#include "gpio/GpioChannelTest.h"

namespace MfgTest {

struct GpioExternalParameter {
    std::uint8_t slot = 0;
    std::uint8_t channelMask = 0;
    Pin enGpio;
    Pin enGpioDk;
    Pin enI2c;
    Pin enI2cDk;
    float frequency = 0.0f;
    float amplitude = 0.0f;
    std::uint32_t cycles = 0;
    float offset = 0.0f;
    std::uint16_t stabilization = 0;
};

// One GPIO line seen from the tester: the tester turns its GPIO and I2C paths to the device off,
// then plays and reports.
class GpioExternal : public GpioChannelTest<GpioExternalParameter>
{
public:
    GpioExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                 Input<GpioChannelResult, GpioExternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                 std::list<AbstractTestValidator*> validators, IResultCallback* callback);

    void specificExecution() override;

private:
    SwitchController gpioSwitch;
    SwitchController i2cSwitch;
};

} // namespace MfgTest
