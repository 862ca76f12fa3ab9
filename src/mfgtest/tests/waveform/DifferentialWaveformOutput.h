#pragma once

#include "waveform/WaveformMeasurement.h"

#include "SampleDifferentialWaveformCommand.h"

namespace MfgTest {

using DifferentialWaveformOutputResult = WaveformResult;

struct DifferentialWaveformOutputParameter {
    std::uint8_t slot = 0;
    std::uint8_t channelMask = 0;
    float frequency = 0.0f;          // Hz
    float amplitude = 0.0f;          // V, peak to peak of the played waveform
    std::uint32_t cycles = 0;
    float offset = 0.0f;             // V, centre of the played waveform
    std::uint16_t stabilization = 0; // ms
    float scale = 0.0f;
    std::uint8_t adcChannelA = 0;    // the tester's ADC pair wired to the output
    std::uint8_t adcChannelB = 0;
    bool debugDump = false;          // the THD job's debug file
    std::uint32_t mode = 0;
};

// One output of the device under test centred on an offset, sampled through a pair of tester ADC
// inputs at once.
class DifferentialWaveformOutput : public WaveformMeasurement<DifferentialWaveformOutputParameter>
{
public:
    static constexpr std::uint16_t rate = 5000;

    DifferentialWaveformOutput(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                               Input<DifferentialWaveformOutputResult, DifferentialWaveformOutputParameter> input,
                               ISetUp* setUp, ITearDown* tearDown, std::list<AbstractTestValidator*> validators,
                               IResultCallback* callback);

protected:
    Waveform::Parameters segment() const override;
    void requestSamples(std::uint16_t count) override;
    bool debugDump() const override { return parameter.debugDump; }

private:
    QueryCmd::DifferentialSampleWaveform sampleWaveform;
};

} // namespace MfgTest
