/*
 * Plays a segment centred on the offset and samples it on two ADC channels at 5000 per second,
 * with tolerances of 4.0, 3.0 and 0.5 on amplitude, frequency and THD+N.
 */
#include "waveform/DifferentialWaveformOutput.h"

namespace MfgTest {

DifferentialWaveformOutput::DifferentialWaveformOutput(
    Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
    Input<DifferentialWaveformOutputResult, DifferentialWaveformOutputParameter> input, ISetUp* setUp,
    ITearDown* tearDown, std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : WaveformMeasurement(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators),
                          callback, rate, {4.0f, 3.0f, 0.5f})
    , sampleWaveform(testerPort.getCommStack())
{
}

Waveform::Parameters DifferentialWaveformOutput::segment() const
{
    // With an offset of 2.5 and an amplitude of 1.0, the segment runs from 2.0 to 3.0.
    const float half = 0.5f * parameter.amplitude;
    return {0, parameter.offset - half, parameter.offset + half, parameter.frequency, parameter.cycles};
}

void DifferentialWaveformOutput::requestSamples(std::uint16_t count)
{
    // Both channels are sampled in one request.
    sampleWaveform.request(parameter.adcChannelA, parameter.adcChannelB, count, sampleRate, lastField, samples());
}

} // namespace MfgTest
