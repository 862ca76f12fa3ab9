/*
 * Reads one supply rail: a single tester ADC channel is requested, and the answer's first sample
 * times the parameter's scale becomes the result, judged against the expected voltage with a
 * tolerance of 0.1.
 */
#include "power/PowerValidation.h"

#include "TestTexts.h"

#include "validators/NumericValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

PowerValidation::PowerValidation(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                                 Input<float, PowerValidationParameter> input, ISetUp* setUp, ITearDown* tearDown,
                                 std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , adcListener(new CommandListener<std::vector<float>>(this))
    , readAdc(testerPort.getCommStack())
{
    this->validators.push_back(new NumericValidator<float>(&result, expectedResult, tolerance));
}

PowerValidation::~PowerValidation()
{
    delete adcListener;
}

void PowerValidation::specificExecution()
{
    readAdc.request({parameter.adcChannel}, adcListener);
}

void PowerValidation::dataReceived()
{
    const std::vector<float> samples = adcListener->value;
    // An empty answer leaves the result unchanged and sends no report.
    if (samples.empty())
        return;
    // A reading of 1.65 with a scale of 2.0 gives 3.3.
    result = samples.front() * parameter.scale;
    // Once timed out, the value is stored but neither judged nor reported.
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string PowerValidation::convertResultToString()
{
    return decimalText(result);
}

std::string PowerValidation::convertExpectedResultToString()
{
    return decimalText(expectedResult);
}

} // namespace MfgTest
