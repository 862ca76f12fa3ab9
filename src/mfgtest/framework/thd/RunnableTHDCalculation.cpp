/*
 * Turns one waveform record into peak-to-peak amplitude, dominant frequency and
 * distortion-plus-noise on a pool thread. run() copies the samples and lets scanRecord find the
 * extremes and cut trailing silence. It then centres and windows the record, sizes it to 8192
 * points, transforms it and reports the result through done.
 */
#include "thd/RunnableTHDCalculation.h"

#include "thd/Fft.h"
#include "thd/ThdDebugDump.h"

#include <cmath>
#include <utility>

RunnableTHDCalculation::RunnableTHDCalculation(std::vector<float> samples, unsigned int sampleRate,
                                               unsigned int sampleCount, float fundamentalFrequency,
                                               unsigned int bandwidth, bool debugDump)
    : samples(std::move(samples))
    , sampleRate(std::uint16_t(sampleRate))
    , sampleCount(sampleCount)
    , fundamentalFrequency(fundamentalFrequency)
    , bandwidth(std::uint16_t(bandwidth))
    , debugDump(debugDump)
{
    // The pool deletes the object once run() returns, after done has been emitted.
    setAutoDelete(true);
}

void RunnableTHDCalculation::run()
{
    data = QVector<float>(samples.begin(), samples.end());
    scanRecord();
    peakToPeak = maximum - minimum;
    // The midpoint of the extremes, not the mean: a minimum of -1 and a maximum of 3 give
    // peak-to-peak 4 and offset 1, so the record then spans -2 to 2.
    offset = minimum + 0.5f * peakToPeak;
    for (float& sample : data)
        sample -= offset;
    Math::HannWindow(data, unsigned(data.size()));
    // The window has already covered the whole kept record; this pads a shorter one with zeros or
    // drops samples past 8192, since the transform needs exactly that many.
    data.resize(transformLength);

    const QVector<Math::FFTBinData> bins = Math::FFT<13>(float(sampleRate), data);
    if (debugDump)
        writeThdDebugDump(bins, data, samples);

    float total = 0.0f;
    float outside = 0.0f;
    float largest = 0.0f;
    double largestFrequency = 0.0;
    const double halfBand = bandwidth * 0.5;
    for (const Math::FFTBinData& bin : bins) {
        const float magnitude = float(bin.magnitude);
        total += magnitude * magnitude;
        // Bins within half the bandwidth of the fundamental count only in the total; every other
        // bin, DC included, counts as distortion plus noise.
        if (std::abs(bin.frequency - double(fundamentalFrequency)) > halfBand)
            outside += magnitude * magnitude;
        if (magnitude > largest) {
            largest = magnitude;
            largestFrequency = bin.frequency;
        }
    }
    // A percentage of root energies: outside energy 1 with total energy 100 gives 100 * 1 / 10 =
    // 10.
    thd = 100.0f * std::sqrt(outside) / std::sqrt(total);
    dominantFrequency = float(largestFrequency);
    emit done(peakToPeak, dominantFrequency, thd);
}

void RunnableTHDCalculation::scanRecord()
{
    // The extremes start from the first sample: fixed starting values would win over a record
    // that lies wholly below or above them. An empty record has extremes 0.
    minimum = maximum = data.isEmpty() ? 0.0f : data.first();
    const double count = data.size();
    int nearZeroRun = 0;
    for (int i = 0; i < data.size(); ++i) {
        const float x = data[i];
        if (x < minimum)
            minimum = x;
        if (x > maximum)
            maximum = x;
        if (double(x) > -0.0001 && double(x) < 0.0001) {
            ++nearZeroRun;
            // In a record of 10000 samples, near-zero samples at 9500 to 9504 cut it at 9504;
            // samples after the cut never reach the extremes.
            if (nearZeroRun >= 5 && double(i) > 0.9 * count) {
                data.resize(i);
                return;
            }
        } else {
            nearZeroRun = 0;
        }
    }
}
