#pragma once

#include <QList>

namespace Waveform {

// Sample lists of three periodic waveforms at a fixed sampling rate: one period computed once,
// repeated `cycles` times, then a closing sample 0.0. Values are in the unit of `amplitude`.
// Arguments that leave less than one sample per period (a frequency of 0 or above the limit
// the sampling rate allows, a sampling rate of 0) give the empty signal: the closing 0.0 alone.
class WaveGenerator
{
public:
    // `samplingRate` in kilosamples per second.
    explicit WaveGenerator(unsigned short samplingRate);

    // Each returns a new list that the caller owns and deletes. `frequency` in hertz.
    // Rises from 0 to `amplitude` over half a period and falls back; at most samplingRate x 500 Hz.
    QList<double>* getTriangularWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles);
    // The positive half arch of a sine, stopping one sample short of 0; at most samplingRate x 500 Hz.
    QList<double>* getHalfWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles);
    // A full sine from 0 up to 2 x (amplitude / 2, whole) and back; at most samplingRate x 1000 Hz.
    QList<double>* getSinWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles);

private:
    // In seconds.
    double samplePeriod() const;
    // Samples in `fraction` of one period, truncated; 0 when the arguments leave no sample.
    int samplesPer(unsigned short frequency, double fraction) const;
    static QList<double>* repeat(const QList<double>& period, unsigned int cycles);

    unsigned short samplingRate;
};

} // namespace Waveform
