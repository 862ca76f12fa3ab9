/*
 * Finds the device's port by name, connects the shared device port to it and records the name as
 * the result, judged as a string against the expected one. Port state changes come back through
 * dataReceived, and the first state other than Disconnected detaches the listener and reports.
 */
#include "usb/DutUsbEnum.h"

#include "usb/DutPortSearch.h"

#include "validators/StringValidator.h"

#include <QString>

namespace MfgTest {

DutUsbEnum::DutUsbEnum(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                       Input<std::string, DutUsbEnumParameter> input, ISetUp* setUp, ITearDown* tearDown,
                       std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , targetPort(&dutPort)
{
    this->validators.push_back(new StringValidator(&result, expectedResult));
    portListener = new CommandListener<Communication::Port::State>(this);
}

DutUsbEnum::~DutUsbEnum()
{
    // The port still holds this test's listener unless dataReceived has already released it.
    if (!listenerReleased)
        targetPort->disconnectListener();
    delete portListener;
}

void DutUsbEnum::specificExecution()
{
    connectToDUT();
}

void DutUsbEnum::connectToDUT()
{
    const std::string name = findDutPortName(testerPort);
    // With no device port found, nothing is connected and nothing is reported here.
    if (name.empty())
        return;
    // A connection left by an earlier run belongs to the board tested then: a new board
    // gets a new connection (connecting an open port would fail and close it anyway).
    if (targetPort->getState() != Communication::Port::Disconnected)
        targetPort->disconnect();
    targetPort->connectTo(QString::fromStdString(name), portListener);
    result = name;
}

void DutUsbEnum::dataReceived()
{
    if (portListener->value == Communication::Port::Disconnected)
        return;
    // Detaching first keeps later state changes of the shared port from reaching this test.
    targetPort->disconnectListener();
    listenerReleased = true;
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string DutUsbEnum::convertResultToString()
{
    return result;
}

std::string DutUsbEnum::convertExpectedResultToString()
{
    return expectedResult;
}

} // namespace MfgTest
