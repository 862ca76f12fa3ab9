#pragma once

#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "GetFlashIdCommand.h"
#include "IListenerCallback.h"

#include <cstdint>

namespace MfgTest {

struct FlashExternalResult {
    std::uint32_t flashId = 0;
};

// The identification of the device under test's external flash, asked over the device's own
// connection, must equal the expected one exactly.
class FlashId : public AbstractTest<FlashExternalResult, unsigned int, FlashExternalResult>, public IListenerCallback
{
public:
    FlashId(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
            Input<FlashExternalResult, unsigned int> input, ISetUp* setUp, ITearDown* tearDown,
            std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~FlashId() override;

    void specificExecution() override;
    void dataReceived() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;

private:
    CommandListener<unsigned int>* flashIdListener;
    QueryCmd::GetFlashId getFlashId;
};

} // namespace MfgTest
