/*
 * Checks the tester's own I2C path to the haptic driver by sending two requests together: the
 * driver initialisation and an I2C test that reads a chip ID. Each answer handler stores its part
 * of the result and calls answerCounted. The first answer, whichever it is, only counts; the
 * second validates and packages the record unless the test timed out.
 */
#include "i2c/I2cExternal.h"

#include "TestTexts.h"

#include "validators/BoolValidator.h"
#include "validators/NumericValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

namespace {

std::string i2cExternalText(const I2cExternalResult& value)
{
    // A chip ID of 96 with the flag set gives "ChipId : 96\nHaptic Driver : true".
    return "ChipId : " + std::to_string(value.chipId) + "\nHaptic Driver : " + lowerText(value.hapticDriver);
}

} // namespace

I2cExternal::I2cExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                         Input<I2cExternalResult, I2cExternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                         std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , switchController(testerPort.getCommStack(), parameter.i2cDkEnablePin, parameter.i2cEnablePin)
    , initHapticDriver(testerPort.getCommStack())
    , i2cTest(testerPort.getCommStack())
{
    this->validators.push_back(new BoolValidator(&result.hapticDriver, expectedResult.hapticDriver));
    // The chip ID must match exactly, with tolerance 0.
    this->validators.push_back(new NumericValidator<std::uint16_t>(&result.chipId, expectedResult.chipId, 0));
    initHapticDriverCallback = new CustomListenerCallback([this]() { initHapticDriverReceived(); });
    chipIdListener = new CommandListener<unsigned short>(this);
}

I2cExternal::~I2cExternal()
{
    delete chipIdListener;
    delete initHapticDriverCallback;
}

void I2cExternal::specificExecution()
{
    // The paths are switched before both requests go out on the tester's stack.
    switchController.enableCommunication(false);
    initHapticDriver.request(initHapticDriverCallback);
    // i2cTestArgument stays 0 as the request's argument.
    i2cTest.request(i2cTestArgument, chipIdListener);
}

void I2cExternal::initHapticDriverReceived()
{
    result.hapticDriver = initHapticDriver.getResult();
    answerCounted();
}

void I2cExternal::dataReceived()
{
    result.chipId = chipIdListener->value;
    answerCounted();
}

void I2cExternal::answerCounted()
{
    // The count is incremented even after a timeout. The first answer sees 0 and returns; the
    // second sees 1 and reports.
    const std::uint8_t before = answerCount++;
    if (before == 0 || timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string I2cExternal::convertResultToString()
{
    return i2cExternalText(result);
}

std::string I2cExternal::convertExpectedResultToString()
{
    return i2cExternalText(expectedResult);
}

} // namespace MfgTest
