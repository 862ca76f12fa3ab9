#pragma once

#include <QVector>

namespace Math {

struct FFTBinData {
    double frequency = 0.0; // Hz
    double magnitude = 0.0; // |X(k)|, unnormalised
};

// The real transform of 8192 points, as the THD computation needs it: bins 0 (DC) to 4096
// (Nyquist) of the unnormalised one-sided spectrum, each with its frequency k * sampleRate / 8192.
QVector<FFTBinData> realFft8192(float sampleRate, const QVector<float>& data);

// The transform of 2^Log2Length points; only 8192 (Log2Length 13) is built. `data` must hold
// exactly that many samples.
template <unsigned Log2Length>
QVector<FFTBinData> FFT(float sampleRate, QVector<float> data)
{
    static_assert(Log2Length == 13, "only the 8192-point transform is built");
    return realFft8192(sampleRate, data);
}

// Multiplies the first `size` samples by the symmetric Hann window of that length
// (0.5 * (1 - cos(2 pi n / (size - 1)))); a window of one sample is 1.
void HannWindow(QVector<float>& data, unsigned int size);

} // namespace Math
