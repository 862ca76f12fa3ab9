#include "gpio/GpioInternal.h"

namespace MfgTest {

// A GPIO channel test whose waveform plays on the device under test. The player and the channel
// tester are built on the device's stack, and a run only starts the channel tester.
GpioInternal::GpioInternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                           Input<GpioChannelResult, GpioInternalParameter> input, ISetUp* setUp,
                           ITearDown* tearDown, std::list<AbstractTestValidator*> validators,
                           IResultCallback* callback)
    : GpioChannelTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators),
                      callback)
{
    playOn(dutPort.getCommStack());
}

void GpioInternal::specificExecution()
{
    // channelTester exists from construction, because playOn built it there.
    channelTester->execute();
}

} // namespace MfgTest
