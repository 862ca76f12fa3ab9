#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"
#include "listeners/CustomListenerCallback.h"
#include "thd/RunnableTHDCalculation.h"
#include "validators/NumericValidator.h"

#include "CommunicationPort.h"
#include "playback/PlaybackController.h"
#include "WaveDoneEvent.h"
#include "WaveformConfig.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace MfgTest {

// What a waveform test measures, and with the same layout what it expects.
struct WaveformResult {
    float amplitude = 0.0f; // V, sampled peak to peak times the parameter's scale
    float frequency = 0.0f; // Hz, dominant
    float thd_n = 0.0f;     // %, distortion plus noise
};

struct WaveformTolerances {
    float amplitude;
    float frequency;
    float thd_n;
};

// "60.000000 V", "50.000000 Hz", "0.250000 %" on three lines.
std::string waveformText(const WaveformResult& value);

// What the two waveform output tests share. The device under test plays one waveform segment on
// its output while the tester samples it; once both the samples and the device's wave-done event
// are in, the samples go to a THD job on the global pool, whose numbers are judged.
// P is the test's parameter record (slot, channelMask, frequency, cycles, stabilization, scale,
// mode, ...).
template <typename P>
class WaveformMeasurement : public QObject, public AbstractTest<WaveformResult, P, WaveformResult>
{
    using Base = AbstractTest<WaveformResult, P, WaveformResult>;

public:
    static constexpr std::uint16_t bandwidth = 100;
    static constexpr std::uint16_t lastField = 2000;

    WaveformMeasurement(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                        Input<WaveformResult, P> input, ISetUp* setUp, ITearDown* tearDown,
                        std::list<AbstractTestValidator*> validators, IResultCallback* callback,
                        std::uint16_t sampleRate, WaveformTolerances tolerances)
        : Base(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
        , sampleRate(sampleRate)
        , playback(std::make_unique<PlaybackController>(*dutPort.getCommStack(), this->parameter.slot))
        , sampleCallback([this]() { samplesIn = true; evaluateOnceBothIn(); })
        , waveDoneCallback([this]() {
            // A late event of an earlier test on the same board is not this waveform's end.
            waveDoneIn = waveDoneIn || playing;
            evaluateOnceBothIn();
        })
        , sampleListener(&sampleCallback)
        , waveDoneHandler(dutPort.getCommStack(), &waveDoneCallback)
        , sampleCount(countFor(this->parameter.cycles, this->parameter.frequency, sampleRate))
    {
        this->validators.push_back(
            new NumericValidator<float>(&this->result.amplitude, this->expectedResult.amplitude, tolerances.amplitude));
        this->validators.push_back(
            new NumericValidator<float>(&this->result.frequency, this->expectedResult.frequency, tolerances.frequency));
        this->validators.push_back(
            new NumericValidator<float>(&this->result.thd_n, this->expectedResult.thd_n, tolerances.thd_n));
    }

    // cycles × (rate ÷ frequency), truncated; 0 when the frequency cannot be played.
    static std::uint32_t countFor(std::uint32_t cycles, float frequency, std::uint16_t rate)
    {
        if (!(frequency > 0.0f))
            return 0;
        const double count = double(cycles) * (double(rate) / double(frequency));
        return count < double(std::numeric_limits<std::uint32_t>::max()) ? std::uint32_t(count)
                                                                         : std::numeric_limits<std::uint32_t>::max();
    }

    std::uint32_t getSampleCount() const { return sampleCount; }

    // A count the sampling request cannot carry (0, or 65536 and more) gives the zero report at
    // once, with nothing sent.
    void specificExecution() override
    {
        if (sampleCount == 0 || sampleCount > std::numeric_limits<std::uint16_t>::max()) {
            reportZero();
            return;
        }
        playing = true;
        confWave(playback.get());
        requestSamples(std::uint16_t(sampleCount));
        playback->playWithoutHFEM();
    }

    void confWave(PlaybackController* controller)
    {
        Waveform::Config config;
        config.mode = this->parameter.mode;
        config.segments = {segment()};
        config.samplingRate = controller->samplingRate;
        config.stabilization = this->parameter.stabilization;
        config.activeChannelMask = this->parameter.channelMask;
        controller->setWaveformWithoutHFEM(Waveform::FeedbackId(0), config, this->parameter.channelMask);
    }

    // The check and the THD start on samples handed in directly.
    void receiveData(const std::vector<float>& samples)
    {
        if (samples.size() != sampleCount) {
            reportZero();
            return;
        }
        auto* job = new RunnableTHDCalculation(samples, sampleRate, sampleCount, this->parameter.frequency, bandwidth,
                                               debugDump());
        // Queued back to this thread; dropped when the test is gone by then.
        QObject::connect(job, &RunnableTHDCalculation::done, this,
                         [this](float amplitude, float frequency, float thd_n) {
                             thdCalculationDone(amplitude, frequency, thd_n);
                         });
        QThreadPool::globalInstance()->start(job, 0);
    }

    void thdCalculationDone(float amplitude, float frequency, float thd_n)
    {
        this->result = {this->parameter.scale * amplitude, frequency, thd_n};
        report();
    }

    std::string convertResultToString() override { return waveformText(this->result); }
    std::string convertExpectedResultToString() override { return waveformText(this->expectedResult); }

protected:
    virtual Waveform::Parameters segment() const = 0;
    virtual void requestSamples(std::uint16_t count) = 0;
    virtual bool debugDump() const { return false; }

    CommandListener<std::vector<float>>* samples() { return &sampleListener; }
    const std::uint16_t sampleRate;

private:
    // The sample answer and the wave-done event are counted apart: two events, or two sample
    // answers, are not the pair.
    void evaluateOnceBothIn()
    {
        if (!samplesIn || !waveDoneIn || evaluated)
            return;
        evaluated = true;
        receiveData(sampleListener.value);
    }

    void reportZero()
    {
        this->result = WaveformResult{};
        report();
    }

    void report()
    {
        if (this->timeOutFlag)
            return;
        this->passed = this->validateAll();
        this->packageResult();
    }

    std::unique_ptr<PlaybackController> playback;
    CustomListenerCallback sampleCallback;
    CustomListenerCallback waveDoneCallback;
    CommandListener<std::vector<float>> sampleListener;
    EventCmd::WaveDone waveDoneHandler;
    const std::uint32_t sampleCount;
    bool playing = false;
    bool samplesIn = false;
    bool waveDoneIn = false;
    bool evaluated = false;
};

} // namespace MfgTest
