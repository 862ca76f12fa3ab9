#pragma once

#include "IListenerCallback.h"
#include "WaveDoneEvent.h"
#include "WaveformConfig.h"

#include <cstdint>
#include <memory>

class PlaybackController;

namespace Communication {
class Stack;
}

namespace MfgTest {

// Has one board play a short waveform on a GPIO selection and hands the GPIO state of the
// board's wave-done event to its owner, once. It listens for that event only from execute()
// on: a late wave-done event of the test before would otherwise be taken as this test's answer.
class GpioChannelTester : public IListenerCallback
{
public:
    GpioChannelTester(Communication::Stack* stack, unsigned char channel, PlaybackController* playback,
                      IListenerCallback* owner, float frequency, float maxVoltage, unsigned int cycles,
                      float spareValue, unsigned short stabilization);
    ~GpioChannelTester() override;

    // Plays the waveform; the first execute() also starts listening for its wave-done event.
    void execute();
    // The wave-done event: keeps its results, stops listening, wakes the owner.
    void dataReceived() override;
    EventCmd::WaveDoneResults getState() const { return state; }

    // The steps of execute() one by one, on any controller of the same board.
    void confWave(PlaybackController* p);
    void playWave(PlaybackController* p);
    void receiveGPIOState(const EventCmd::WaveDoneResults& results);

private:
    Waveform::Config waveform(const PlaybackController& p) const;

    Communication::Stack* stack;
    std::uint8_t channel;
    EventCmd::WaveDoneResults state;
    PlaybackController* playback;
    float frequency;
    float maxVoltage;
    std::uint32_t cycles;
    float spareValue;
    std::uint16_t stabilization;
    std::unique_ptr<EventCmd::WaveDone> waveDone;
    IListenerCallback* owner;
};

} // namespace MfgTest
