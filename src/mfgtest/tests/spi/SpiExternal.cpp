/*
 * Switches the tester's SPI path to the haptic driver by setting the select pin high and the
 * output-enable pin low, asks the tester to initialise the driver, then puts both pins back. The
 * init answer, its time-out and its error all go through restoreWith, which records the flag and
 * sends the restoring write. Both pin writes answer through dataReceived, and gpioSetPending tells
 * the first from the second; the report follows the restoring write's answer.
 */
#include "spi/SpiExternal.h"

#include "TestTexts.h"

#include "validators/BoolValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

namespace {

std::string spiText(const SpiExternalResult& value)
{
    return "Haptic Driver : " + lowerText(value.hapticDriver);
}

} // namespace

SpiExternal::SpiExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                         Input<SpiExternalResult, SpiExternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                         std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , setGpio(testerPort.getCommStack())
    , initHapticDriver(testerPort.getCommStack())
{
    this->validators.push_back(new BoolValidator(&result.hapticDriver, expectedResult.hapticDriver));
    initHapticDriverCallback = new CustomListenerCallback([this]() { initHapticDriverReceived(); });
    gpioSetListener = new CommandListener<bool>(this);
    gpioResetListener = new CommandListener<bool>(this);
    // A timed-out or failed init still restores the pins, with the flag recorded as false.
    QObject::connect(&initHapticDriver, &QueryCmd::AbstractQueryHandler::requestTimeout, &initHapticDriver,
                     [this]() { restoreWith(false); });
    QObject::connect(&initHapticDriver, &QueryCmd::AbstractQueryHandler::requestError, &initHapticDriver,
                     [this](ResponseStatus) { restoreWith(false); });
}

SpiExternal::~SpiExternal()
{
    delete gpioSetListener;
    delete gpioResetListener;
    delete initHapticDriverCallback;
}

void SpiExternal::specificExecution()
{
    gpioSetPending = true;
    // Pins pair with levels by position: select high and output enable low here, swapped by
    // gpioReset.
    setGpio.request({parameter.selCommPin, parameter.oeSpiPin}, {true, false}, gpioSetListener);
}

void SpiExternal::gpioReset()
{
    setGpio.request({parameter.selCommPin, parameter.oeSpiPin}, {false, true}, gpioResetListener);
}

void SpiExternal::initHapticDriverReceived()
{
    restoreWith(initHapticDriver.getResult());
}

void SpiExternal::restoreWith(bool hapticDriver)
{
    result.hapticDriver = hapticDriver;
    gpioResetPending = true;
    gpioReset();
}

void SpiExternal::dataReceived()
{
    if (gpioSetPending) {
        gpioSetPending = false;
        if (gpioSetListener->value) {
            // Also after a host time-out: the pins must still be put back.
            initHapticDriver.request(initHapticDriverCallback);
            return;
        }
        // A refused first write skips the driver and the restore, and reports the result as it
        // stands.
        reportUnlessTimedOut();
        return;
    }
    // Any answer that comes after the first write has settled counts as the restoring write's
    // answer.
    gpioResetPending = false;
    reportUnlessTimedOut();
}

void SpiExternal::reportUnlessTimedOut()
{
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string SpiExternal::convertResultToString()
{
    return spiText(result);
}

std::string SpiExternal::convertExpectedResultToString()
{
    return spiText(expectedResult);
}

} // namespace MfgTest
