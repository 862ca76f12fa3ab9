#pragma once

#include "fixtures/SwitchController.h"
#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"
#include "listeners/CustomListenerCallback.h"

#include "I2cTestCommand.h"
#include "IListenerCallback.h"
#include "InitHapticDriverCommand.h"
#include "MfgTestPin.h"

#include <cstdint>

namespace MfgTest {

struct I2cExternalResult {
    bool hapticDriver = false;  // flag of the SetUp-Test answer
    std::uint16_t chipId = 0;   // chip ID of the I2C-Test answer
};

struct I2cExternalParameter {
    Pin i2cEnablePin;   // driven high
    Pin i2cDkEnablePin; // driven low
};

// The tester's own I2C path to the device's haptic driver: the tester initialises the driver
// and reads its chip ID; reports on the second of the two answers, in either order.
class I2cExternal : public AbstractTest<I2cExternalResult, I2cExternalParameter, I2cExternalResult>,
                    public IListenerCallback
{
public:
    I2cExternal(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                Input<I2cExternalResult, I2cExternalParameter> input, ISetUp* setUp, ITearDown* tearDown,
                std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~I2cExternal() override;

    void specificExecution() override;
    void initHapticDriverReceived();
    void dataReceived() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;

private:
    void answerCounted();

    std::uint8_t i2cTestArgument = 0;
    std::uint8_t answerCount = 0;
    SwitchController switchController;
    QueryCmd::InitHapticDriver initHapticDriver;
    QueryCmd::i2cTestCommand i2cTest;
    CommandListener<unsigned short>* chipIdListener;
    CustomListenerCallback* initHapticDriverCallback;
};

} // namespace MfgTest
