#pragma once

#include "waveform/WaveformMeasurement.h"

#include "SampleWaveformCommand.h"

namespace MfgTest {

using WaveformOutputResult = WaveformResult;

struct WaveformOutputParameter {
    std::uint8_t slot = 0;
    std::uint8_t channelMask = 0;    // output channels, bit n = channel n
    float frequency = 0.0f;          // Hz, also the fundamental the THD job expects
    float amplitude = 0.0f;          // V, the segment's upper voltage (the lower is 0)
    std::uint32_t cycles = 0;
    float offset = 0.0f;             // carried, read by nothing
    std::uint16_t stabilization = 0; // ms
    float scale = 0.0f;              // times the sampled peak to peak
    std::uint8_t adcChannel = 0;     // the tester's ADC input wired to the output
    std::uint32_t mode = 0;
};

// One output channel of the device under test, sampled through one tester ADC input.
class WaveformOutput : public WaveformMeasurement<WaveformOutputParameter>
{
public:
    static constexpr std::uint16_t rate = 2500;

    WaveformOutput(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                   Input<WaveformOutputResult, WaveformOutputParameter> input, ISetUp* setUp, ITearDown* tearDown,
                   std::list<AbstractTestValidator*> validators, IResultCallback* callback);

protected:
    Waveform::Parameters segment() const override;
    void requestSamples(std::uint16_t count) override;

private:
    QueryCmd::SampleWaveform sampleWaveform;
};

} // namespace MfgTest
