#pragma once

#include "gpio/GpioChannelTest.h"

namespace MfgTest {

struct GpioInternalParameter {
    std::uint8_t slot = 0;
    std::uint8_t channelMask = 0; // GPIO selection played with the waveform
    float frequency = 0.0f;       // Hz
    float amplitude = 0.0f;       // V
    std::uint32_t cycles = 0;
    float offset = 0.0f;          // carried, read by nothing
    std::uint16_t stabilization = 0; // ms
};

// One GPIO line seen from the device under test: the device plays and reports.
class GpioInternal : public GpioChannelTest<GpioInternalParameter>
{
public:
    GpioInternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                 Input<GpioChannelResult, GpioInternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                 std::list<AbstractTestValidator*> validators, IResultCallback* callback);

    void specificExecution() override;
};

} // namespace MfgTest
