/*
 * Plays a segment from zero up to the amplitude and samples it on one tester ADC channel, with
 * tolerances of 1.5, 3.0 and 1.0 on amplitude, frequency and THD+N.
 */
#include "waveform/WaveformOutput.h"

namespace MfgTest {

WaveformOutput::WaveformOutput(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                               Input<WaveformOutputResult, WaveformOutputParameter> input, ISetUp* setUp,
                               ITearDown* tearDown, std::list<AbstractTestValidator*> validators,
                               IResultCallback* callback)
    : WaveformMeasurement(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators),
                          callback, rate, {1.5f, 3.0f, 1.0f})
    , sampleWaveform(testerPort.getCommStack())
{
}

Waveform::Parameters WaveformOutput::segment() const
{
    // An amplitude of 2.0 gives the range 0 to 2.0, unlike the differential test's range centred
    // on an offset.
    return {0, 0.0f, parameter.amplitude, parameter.frequency, parameter.cycles};
}

void WaveformOutput::requestSamples(std::uint16_t count)
{
    sampleWaveform.request(parameter.adcChannel, count, sampleRate, lastField, samples());
}

} // namespace MfgTest
