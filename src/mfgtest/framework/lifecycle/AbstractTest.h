#pragma once

#include "lifecycle/IResultCallback.h"
#include "lifecycle/ISetUp.h"
#include "lifecycle/ITearDown.h"
#include "lifecycle/ITest.h"
#include "lifecycle/Input.h"
#include "validators/AbstractTestValidator.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <utility>

namespace Communication {
class Port;
}

namespace MfgTest {

// Base of every manufacturing test: keeps the test's input, its fixture steps and validators
// (owned) and packages its one report. E is the expected value's type, P the parameter's, R the
// measured result's.
template <typename E, typename P, typename R>
class AbstractTest : public ITest
{
public:
    AbstractTest(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                 Input<E, P> input, ISetUp* setUp, ITearDown* tearDown,
                 std::list<AbstractTestValidator*> validators, IResultCallback* callback)
        : testerPort(testerPort)
        , dutPort(dutPort)
        , name(std::move(input.name))
        , unit(std::move(input.unit))
        , expectedResult(std::move(input.expectedResult))
        , parameter(std::move(input.parameter))
        , timerTime(timerTime)
        , setUpStep(setUp)
        , tearDownStep(tearDown)
        , validators(std::move(validators))
        , resultCallback(callback)
    {
    }

    ~AbstractTest() override
    {
        delete setUpStep;
        delete tearDownStep;
        for (AbstractTestValidator* validator : validators)
            delete validator;
    }

    AbstractTest(const AbstractTest&) = delete;
    AbstractTest& operator=(const AbstractTest&) = delete;

    void setUp() override { setUpStep->setUp(); }

    void execute() override
    {
        timeOutFlag = false;
        specificExecution();
    }

    void tearDown() override { tearDownStep->tearDown(); }

    bool getTimeOutFlag() override { return timeOutFlag; }

    // Reports whatever `flag` is: with true the record reads "Timed Out" and fails.
    void setTimeOutFlag(bool flag) override
    {
        {
            std::lock_guard<std::mutex> lock(timeOutMutex);
            timeOutFlag = flag;
        }
        packageResult();
    }

    unsigned int getTimerTime() override { return timerTime; }

    void packageResult()
    {
        TestInformation info{name, convertResultToString(), convertExpectedResultToString(), passed};
        if (timeOutFlag) {
            info.result = "Timed Out";
            info.passed = false;
        }
        resultCallback->resultReceived(info);
    }

protected:
    // The AND of every validator, as a test's answer handler sets `passed`.
    bool validateAll() const
    {
        bool all = true;
        for (AbstractTestValidator* validator : validators)
            all = validator->validate() && all;
        return all;
    }

    Communication::Port& testerPort;
    Communication::Port& dutPort;
    std::string name;
    std::string unit;
    E expectedResult;
    P parameter;
    R result{};
    bool passed = false;
    std::uint32_t timerTime;
    bool timeOutFlag = false;
    ISetUp* setUpStep;
    ITearDown* tearDownStep;
    std::list<AbstractTestValidator*> validators;
    IResultCallback* resultCallback;
    std::mutex timeOutMutex;
};

} // namespace MfgTest
