// The THD of one 8192-point record against KISS FFT's own real transform of the same record,
// alone and with the Hann window before it: the THD job adds the offset scan, the magnitudes
// and the two energy sums to that, and should cost at most twice the window plus transform.
#include "thd/Fft.h"
#include "thd/RunnableTHDCalculation.h"

#include <kiss_fftr.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int points = 8192;

std::vector<float> record()
{
    std::vector<float> samples(points);
    for (int n = 0; n < points; ++n) {
        const double t = n / 2500.0;
        samples[std::size_t(n)] = float(12.0 + 10.0 * std::sin(2 * M_PI * 50 * t) + std::sin(2 * M_PI * 150 * t));
    }
    return samples;
}

void BM_KissTransform(benchmark::State& state)
{
    const std::vector<float> samples = record();
    kiss_fftr_cfg config = kiss_fftr_alloc(points, 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> spectrum(points / 2 + 1);
    for (auto _ : state) {
        kiss_fftr(config, samples.data(), spectrum.data());
        benchmark::DoNotOptimize(spectrum.data());
    }
    kiss_fftr_free(config);
}
BENCHMARK(BM_KissTransform);

void BM_WindowAndKissTransform(benchmark::State& state)
{
    const std::vector<float> samples = record();
    kiss_fftr_cfg config = kiss_fftr_alloc(points, 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> spectrum(points / 2 + 1);
    for (auto _ : state) {
        QVector<float> data(samples.begin(), samples.end());
        Math::HannWindow(data, unsigned(data.size()));
        kiss_fftr(config, data.constData(), spectrum.data());
        benchmark::DoNotOptimize(spectrum.data());
    }
    kiss_fftr_free(config);
}
BENCHMARK(BM_WindowAndKissTransform);

void BM_Thd(benchmark::State& state)
{
    const std::vector<float> samples = record();
    for (auto _ : state) {
        RunnableTHDCalculation job(samples, 2500, points, 50.0f, 100, false);
        job.setAutoDelete(false);
        job.run();
    }
}
BENCHMARK(BM_Thd);

} // namespace
