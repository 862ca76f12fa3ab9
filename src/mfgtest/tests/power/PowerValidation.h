#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "IListenerCallback.h"
#include "ReadAdcCommand.h"

#include <cstdint>
#include <vector>

namespace MfgTest {

struct PowerValidationParameter {
    float scale = 0.0f;             // the ADC reading times this is the rail's voltage
    std::uint8_t adcChannel = 0;    // the tester's ADC input wired to the rail
};

// One supply rail of the device under test, read through one of the tester's ADC inputs.
class PowerValidation : public AbstractTest<float, PowerValidationParameter, float>, public IListenerCallback
{
public:
    static constexpr float tolerance = 0.1f;

    PowerValidation(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                    Input<float, PowerValidationParameter> input, ISetUp* setUp, ITearDown* tearDown,
                    std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~PowerValidation() override;

    void specificExecution() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;
    void dataReceived() override;

private:
    CommandListener<std::vector<float>>* adcListener;
    QueryCmd::ReadAdc readAdc;
};

} // namespace MfgTest
