/*
 * A GPIO channel test whose waveform plays on the tester. The constructor builds two switch
 * controllers and the player on the tester's stack. Each run turns both paths off before the
 * channel tester starts.
 */
#include "gpio/GpioExternal.h"

namespace MfgTest {

GpioExternal::GpioExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                           Input<GpioChannelResult, GpioExternalParameter> input, ISetUp* setUp,
                           ITearDown* tearDown, std::list<AbstractTestValidator*> validators,
                           IResultCallback* callback)
    : GpioChannelTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators),
                      callback)
    , gpioSwitch(testerPort.getCommStack(), parameter.enGpioDk, parameter.enGpio)
    , i2cSwitch(testerPort.getCommStack(), parameter.enI2cDk, parameter.enI2c)
{
    // Runs in the body because it reads parameter, which the base constructor has filled. It must
    // precede specificExecution, which uses channelTester.
    playOn(testerPort.getCommStack());
}

void GpioExternal::specificExecution()
{
    // Both switches are set before the waveform starts.
    gpioSwitch.enableCommunication(false);
    i2cSwitch.enableCommunication(false);
    channelTester->execute();
}

} // namespace MfgTest
