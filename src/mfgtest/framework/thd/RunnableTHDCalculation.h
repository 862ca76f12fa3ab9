#pragma once

#include <QObject>
#include <QRunnable>
#include <QVector>

#include <cstdint>
#include <limits>
#include <vector>

// One sampled waveform record turned into its peak-to-peak amplitude, dominant frequency and
// distortion-plus-noise ratio, on a thread of the global pool. Construct it, connect `done`
// (queued, it is emitted on the pool thread), start it and do not touch it again: the pool
// deletes it after run().
class RunnableTHDCalculation : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // `sampleRate` and `bandwidth` are kept in 16 bits; `sampleCount` is kept, not used.
    RunnableTHDCalculation(std::vector<float> samples, unsigned int sampleRate, unsigned int sampleCount,
                           float fundamentalFrequency, unsigned int bandwidth, bool debugDump);

    void run() override;

    // The transform length, fixed at build time.
    static constexpr int transformLength = 8192;

signals:
    void done(float amplitude, float frequency, float thd_n);

private:
    // The extremes of the record, which is cut where it falls silent for good (five samples
    // near zero, past 90 % of it).
    void scanRecord();

    std::vector<float> samples;
    std::uint16_t sampleRate;
    std::uint32_t sampleCount;
    float fundamentalFrequency;
    std::uint16_t bandwidth;
    float maximum = 0.0f;
    float minimum = 0.0f;
    float peakToPeak = 0.0f;
    float dominantFrequency = 0.0f;
    float thd = 0.0f;
    bool debugDump;
    float offset = std::numeric_limits<float>::max();
    QVector<float> data;
};
