#pragma once

#include "gpio/GpioChannelTester.h"
#include "lifecycle/AbstractTest.h"
#include "validators/BoolValidator.h"
#include "validators/NumericValidator.h"

#include "CommunicationPort.h"
#include "IListenerCallback.h"
#include "playback/PlaybackController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MfgTest {

struct GpioChannelResult {
    bool state = false;        // the wave-done event's completion flag
    std::uint8_t channel = 0;  // its GPIO-state byte
};

// "State : true", line break, "Channel : 1".
std::string gpioChannelText(const GpioChannelResult& value);

// What the two GPIO line tests share: one board plays a short waveform on a GPIO selection and
// its wave-done event is the result, which must match the expected flag and byte exactly.
// P is the test's parameter record (slot, channelMask, frequency, amplitude, cycles, offset,
// stabilization).
template <typename P>
class GpioChannelTest : public AbstractTest<GpioChannelResult, P, GpioChannelResult>, public IListenerCallback
{
    using Base = AbstractTest<GpioChannelResult, P, GpioChannelResult>;

public:
    GpioChannelTest(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                    Input<GpioChannelResult, P> input, ISetUp* setUp, ITearDown* tearDown,
                    std::list<AbstractTestValidator*> validators, IResultCallback* callback)
        : Base(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    {
        this->validators.push_back(new BoolValidator(&this->result.state, this->expectedResult.state));
        this->validators.push_back(
            new NumericValidator<std::uint8_t>(&this->result.channel, this->expectedResult.channel, 0));
    }

    void dataReceived() override
    {
        const EventCmd::WaveDoneResults state = channelTester->getState();
        this->result = {state.done, state.state};
        if (this->timeOutFlag)
            return;
        this->passed = this->validateAll();
        this->packageResult();
    }

    std::string convertResultToString() override { return gpioChannelText(this->result); }
    std::string convertExpectedResultToString() override { return gpioChannelText(this->expectedResult); }

protected:
    // Builds the player and the tester on the stack of the board that plays.
    void playOn(Communication::Stack* stack)
    {
        const P& p = this->parameter;
        playback = std::make_unique<PlaybackController>(*stack, p.slot);
        channelTester = std::make_unique<GpioChannelTester>(stack, p.channelMask, playback.get(), this, p.frequency,
                                                            p.amplitude, p.cycles, p.offset, p.stabilization);
    }

    // The tester goes first: it refers to the player.
    std::unique_ptr<PlaybackController> playback;
    std::unique_ptr<GpioChannelTester> channelTester;
};

} // namespace MfgTest
