#include "thd/Fft.h"

#include <kiss_fftr.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Math {

namespace {

constexpr int transformLength = 8192;

struct FftrConfigDeleter {
    void operator()(kiss_fftr_state* config) const { kiss_fftr_free(config); }
};

// KISS FFT keeps its scratch buffer inside the configuration, so the configuration cannot be
// shared between the pool's threads: each thread builds its own once and keeps it.
kiss_fftr_cfg threadConfig()
{
    thread_local std::unique_ptr<kiss_fftr_state, FftrConfigDeleter> config(
        kiss_fftr_alloc(transformLength, 0, nullptr, nullptr));
    return config.get();
}

} // namespace

QVector<FFTBinData> realFft8192(float sampleRate, const QVector<float>& data)
{
    std::vector<kiss_fft_cpx> spectrum(transformLength / 2 + 1);
    kiss_fftr(threadConfig(), data.constData(), spectrum.data());

    QVector<FFTBinData> bins(transformLength / 2 + 1);
    const double binWidth = double(sampleRate) / transformLength;
    for (int k = 0; k < bins.size(); ++k) {
        const kiss_fft_cpx& x = spectrum[std::size_t(k)];
        bins[k].frequency = k * binWidth;
        bins[k].magnitude = double(std::sqrt(x.r * x.r + x.i * x.i));
    }
    return bins;
}

void HannWindow(QVector<float>& data, unsigned int size)
{
    if (size == 1) {
        return; // a one-sample window is 1 (the symmetric formula would divide by zero)
    }
    const double denominator = double(size) - 1.0;
    for (unsigned int n = 0; n < size && int(n) < data.size(); ++n) {
        const float weight = float(0.5 * (1.0 - std::cos(2.0 * M_PI * n / denominator)));
        data[int(n)] *= weight;
    }
}

} // namespace Math
