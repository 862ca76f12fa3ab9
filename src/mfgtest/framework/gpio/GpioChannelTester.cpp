/*
 * Builds a one-segment waveform from the constructor's values, configures the playback controller
 * with it and plays it. The wave-done listener, created once by the first execute(), calls back
 * into dataReceived, which stores the event's results and wakes the owner.
 */
#include "gpio/GpioChannelTester.h"

#include "playback/PlaybackController.h"

namespace MfgTest {

GpioChannelTester::GpioChannelTester(Communication::Stack* stack, unsigned char channel, PlaybackController* playback,
                                     IListenerCallback* owner, float frequency, float maxVoltage, unsigned int cycles,
                                     float spareValue, unsigned short stabilization)
    : stack(stack)
    , channel(channel)
    , playback(playback)
    , frequency(frequency)
    , maxVoltage(maxVoltage)
    , cycles(cycles)
    , spareValue(spareValue)
    , stabilization(stabilization)
    , owner(owner)
{
}

GpioChannelTester::~GpioChannelTester() = default;

// The segment swings from 0 to maxVoltage at `frequency` for `cycles` periods. The channel byte
// becomes the active channel mask as it is, and the sampling rate comes from the controller passed
// in, so confWave on another controller uses that controller's rate.
Waveform::Config GpioChannelTester::waveform(const PlaybackController& p) const
{
    Waveform::Config config;
    config.mode = 0;
    Waveform::Parameters segment;
    segment.vmin = 0.0f;
    segment.vmax = maxVoltage;
    segment.frequency = frequency;
    segment.cycles = cycles;
    config.segments.push_back(segment);
    config.samplingRate = p.samplingRate;
    config.stabilization = stabilization;
    config.activeChannelMask = channel;
    return config;
}

void GpioChannelTester::execute()
{
    // Listening starts before the waveform goes out, so its event cannot come too early; a
    // second execute() plays again without a second report.
    if (!waveDone)
        waveDone = std::make_unique<EventCmd::WaveDone>(stack, this);
    confWave(playback);
    playWave(playback);
}

void GpioChannelTester::confWave(PlaybackController* p)
{
    p->setWaveformWithoutHFEM(Waveform::FeedbackId(0), waveform(*p), channel);
}

void GpioChannelTester::playWave(PlaybackController* p)
{
    p->playWithoutHFEM();
}

void GpioChannelTester::dataReceived()
{
    receiveGPIOState(waveDone->getResult());
}

void GpioChannelTester::receiveGPIOState(const EventCmd::WaveDoneResults& results)
{
    // The results are stored before the owner is woken, so a getState() call from inside the
    // owner's dataReceived already returns this event's results.
    state = results;
    if (waveDone)
        waveDone->disconnectListener();
    owner->dataReceived();
}

} // namespace MfgTest
