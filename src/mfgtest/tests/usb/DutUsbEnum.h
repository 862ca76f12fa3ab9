#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "CommunicationPort.h"
#include "IListenerCallback.h"

#include <cstdint>
#include <string>

namespace MfgTest {

struct DutUsbEnumParameter {
    std::uint16_t value = 0; // carried, read by nothing
};

// Finds the device under test's USB serial port and connects the suite's port to it; the
// connection stays for the tests after this one. Reports once the port's firmware is accepted.
class DutUsbEnum : public AbstractTest<std::string, DutUsbEnumParameter, std::string>, public IListenerCallback
{
public:
    DutUsbEnum(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
               Input<std::string, DutUsbEnumParameter> input, ISetUp* setUp, ITearDown* tearDown,
               std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~DutUsbEnum() override;

    void specificExecution() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;
    void dataReceived() override;

private:
    void connectToDUT();

    Communication::Port* targetPort;
    CommandListener<Communication::Port::State>* portListener;
    bool listenerReleased = false;
};

} // namespace MfgTest
