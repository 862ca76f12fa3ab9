/*
 * Builds sample lists for a triangle, a half sine and a full sine. Each getter asks samplesPer for
 * the sample count of part of a period, which divides that time by samplePeriod. It fills one
 * period and hands it to repeat, which copies it `cycles` times and ends the list with 0.0. The
 * only state is samplingRate, fixed at construction.
 */
#include "wavegen/WaveGenerator.h"

#include <cmath>

namespace Waveform {

namespace {

constexpr double pi = 3.14159265358979323846;

} // namespace

WaveGenerator::WaveGenerator(unsigned short samplingRate)
    : samplingRate(samplingRate)
{
}

double WaveGenerator::samplePeriod() const
{
    // samplingRate counts kilosamples, hence the factor 1000: 48 gives 1/48000 s. With 0 the
    // result is infinite, which samplesPer checks for first.
    return 1.0 / (samplingRate * 1000.0);
}

int WaveGenerator::samplesPer(unsigned short frequency, double fraction) const
{
    // Without these two checks the quotient below is infinite or not a number.
    if (frequency == 0 || samplingRate == 0)
        return 0;
    // At most 65535 x 1000 / 1 samples: the truncation always fits.
    return static_cast<int>((fraction / frequency) / samplePeriod());
}

QList<double>* WaveGenerator::repeat(const QList<double>& period, unsigned int cycles)
{
    auto* samples = new QList<double>;
    // An empty period skips the loop entirely, so the result is just the closing 0.0.
    for (unsigned int cycle = 0; !period.isEmpty() && cycle < cycles; ++cycle)
        samples->append(period);
    samples->append(0.0);
    return samples;
}

QList<double>* WaveGenerator::getTriangularWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles)
{
    const int half = samplesPer(frequency, 0.5);
    QList<double> period;
    // Less than one sample per half period would divide by 0.
    if (half > 0) {
        // Example: amplitude 100, half 240 gives a step of about 0.4167. The rise has half + 1
        // samples and ends exactly at amplitude. The fall has half - 1 samples and stops one step
        // above 0, so the next cycle's leading 0 is not doubled. That makes 2 x half samples per
        // period.
        const double step = double(amplitude) / half;
        for (int i = 0; i <= half; ++i)
            period.append(i * step);
        for (int i = 1; i < half; ++i)
            period.append(amplitude - i * step);
    }
    return repeat(period, cycles);
}

QList<double>* WaveGenerator::getHalfWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles)
{
    const int half = samplesPer(frequency, 0.5);
    QList<double> period;
    for (int i = 0; i < half; ++i)
        period.append(amplitude * std::sin(i * 2 * pi * frequency * samplePeriod()));
    return repeat(period, cycles);
}

QList<double>* WaveGenerator::getSinWave(unsigned short frequency, unsigned char amplitude, unsigned int cycles)
{
    const int full = samplesPer(frequency, 1.0);
    // Integer division: amplitude 255 gives 127, so the peak is 254, not 255.
    const int middle = amplitude / 2;
    QList<double> period;
    for (int i = 0; i < full; ++i)
        period.append(middle * std::sin(i * 2 * pi * frequency * samplePeriod() - pi / 2) + middle);
    return repeat(period, cycles);
}

} // namespace Waveform
