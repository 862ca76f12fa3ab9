#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "GetGPIOCommand.h"
#include "IListenerCallback.h"
#include "MfgTestPin.h"
#include "SetGpioCommand.h"

#include <vector>

namespace MfgTest {

struct McuIOParameter {
    std::vector<Pin> testerPins; // every MCU IO pin of the tester
    std::vector<Pin> dutPins;    // every MCU IO pin of the device under test, in reading order
    Pin testerPin;               // driven high
    Pin dutPin;                  // must read high, every other pin low
};

// One MCU IO line between tester and device under test: the tester drives its pins low and the
// pin under test high, then the device reads its pins.
class McuIO : public AbstractTest<bool, McuIOParameter, bool>, public IListenerCallback
{
public:
    McuIO(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
          Input<bool, McuIOParameter> input, ISetUp* setUp, ITearDown* tearDown,
          std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~McuIO() override;

    void specificExecution() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;
    void dataReceived() override;
    void receiveMcuIOStates(const std::vector<Pin>& pins);

private:
    QueryCmd::GetGpio getGpio;
    CommandListener<std::vector<Pin>>* readListener;
    bool readPending = false;
    QueryCmd::SetGpio setGpio;
    CommandListener<bool>* writeListener;
    bool writePending = false;
};

} // namespace MfgTest
