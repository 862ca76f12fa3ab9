#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"
#include "listeners/CustomListenerCallback.h"

#include "IListenerCallback.h"
#include "InitHapticDriverCommand.h"
#include "MfgTestPin.h"
#include "SetGpioCommand.h"

#include <QObject>

namespace MfgTest {

struct SpiExternalResult {
    bool hapticDriver = false; // flag of the SetUp-Test answer; false when it failed or timed out
};

struct SpiExternalParameter {
    Pin selCommPin; // high while the tester talks to the driver
    Pin oeSpiPin;   // low while the tester talks to the driver
};

// The tester's SPI path to the device's haptic driver: switch the path, have the tester
// initialise the driver, switch back; the report follows the switch-back's answer.
class SpiExternal : public AbstractTest<SpiExternalResult, SpiExternalParameter, SpiExternalResult>,
                    public IListenerCallback,
                    public QObject
{
public:
    SpiExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                Input<SpiExternalResult, SpiExternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~SpiExternal() override;

    void specificExecution() override;
    void gpioReset();
    void initHapticDriverReceived();
    void dataReceived() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;

private:
    void restoreWith(bool hapticDriver);
    void reportUnlessTimedOut();

    bool gpioSetPending = false;
    bool gpioResetPending = false;
    QueryCmd::SetGpio setGpio;
    QueryCmd::InitHapticDriver initHapticDriver;
    CommandListener<bool>* gpioSetListener;
    CommandListener<bool>* gpioResetListener;
    CustomListenerCallback* initHapticDriverCallback;
};

} // namespace MfgTest
