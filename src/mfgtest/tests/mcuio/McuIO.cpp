/*
 * Checks one MCU IO line: a single tester write drives every listed tester pin low and the pin
 * under test high, and only once that write is acknowledged does the device under test read its
 * listed pins. Both answers come back through dataReceived, so the two pending flags tell them
 * apart.
 */
#include "mcuio/McuIO.h"

#include "TestTexts.h"

#include "validators/BoolValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

namespace {

// Matches on port and number only; the read state plays no part.
bool samePin(const Pin& a, const Pin& b)
{
    return a.port == b.port && a.number == b.number;
}

} // namespace

McuIO::McuIO(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
             Input<bool, McuIOParameter> input, ISetUp* setUp, ITearDown* tearDown,
             std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , getGpio(dutPort.getCommStack())
    , setGpio(testerPort.getCommStack())
{
    writeListener = new CommandListener<bool>(this);
    readListener = new CommandListener<std::vector<Pin>>(this);
    this->validators.push_back(new BoolValidator(&result, expectedResult));
}

McuIO::~McuIO()
{
    delete writeListener;
    delete readListener;
}

void McuIO::specificExecution()
{
    std::vector<Pin> pins = parameter.testerPins;
    // Three tester pins give four pins and levels false, false, false, true, with the appended pin
    // under test last.
    pins.push_back(parameter.testerPin);
    std::vector<bool> levels(parameter.testerPins.size(), false);
    levels.push_back(true);
    writePending = true;
    setGpio.request(pins, levels, writeListener);
}

void McuIO::dataReceived()
{
    if (writePending) {
        writePending = false;
        if (writeListener->value) {
            readPending = true;
            getGpio.request(parameter.dutPins, readListener);
        }
        return;
    }
    if (readPending) {
        readPending = false;
        const std::vector<Pin> pins = readListener->value;
        receiveMcuIOStates(pins);
    }
}

void McuIO::receiveMcuIOStates(const std::vector<Pin>& pins)
{
    readPending = false;
    // Passes only with one answer per listed pin, each high exactly when it is the pin under test:
    // a second high pin or a low pin under test fails.
    result = pins.size() == parameter.dutPins.size();
    for (const Pin& pin : pins)
        if ((pin.state != 0) != samePin(pin, parameter.dutPin))
            result = false;
    // Once timed out, the result is kept but neither judged nor reported.
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string McuIO::convertResultToString()
{
    return capitalisedText(result);
}

std::string McuIO::convertExpectedResultToString()
{
    return capitalisedText(expectedResult);
}

} // namespace MfgTest
