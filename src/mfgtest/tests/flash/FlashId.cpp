/*
 * Asks the device under test for its external flash ID and checks it against the expected one.
 * specificExecution sends the request on the device's stack with the listener. dataReceived stores
 * the value, then validates and packages the record unless the test has timed out.
 */
#include "flash/FlashId.h"

#include "validators/NumericValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

FlashId::FlashId(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                 Input<FlashExternalResult, unsigned int> input, ISetUp* setUp, ITearDown* tearDown,
                 std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , flashIdListener(new CommandListener<unsigned int>(this))
    , getFlashId(dutPort.getCommStack())
{
    // Tolerance 0, so the ID must match exactly. The validator reads result.flashId through the
    // pointer when it validates.
    this->validators.push_back(new NumericValidator<std::uint32_t>(&result.flashId, expectedResult.flashId, 0));
}

FlashId::~FlashId()
{
    delete flashIdListener;
}

void FlashId::specificExecution()
{
    getFlashId.request(flashIdListener);
}

void FlashId::dataReceived()
{
    // The value is stored before the timeout check, so it is kept even when no record is sent.
    result.flashId = flashIdListener->value;
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string FlashId::convertResultToString()
{
    return "Id of the flash : " + std::to_string(result.flashId);
}

std::string FlashId::convertExpectedResultToString()
{
    return "Expected id: " + std::to_string(expectedResult.flashId);
}

} // namespace MfgTest
