#pragma once

#include <string>

// One manufacturing test as a host drives it: setUp, execute, one report (its own, or the
// "Timed Out" record that setTimeOutFlag(true) produces), tearDown.
class ITest
{
public:
    virtual ~ITest() = default;
    virtual void setUp() = 0;
    virtual void execute() = 0;
    virtual void tearDown() = 0;
    virtual bool getTimeOutFlag() = 0;
    virtual void setTimeOutFlag(bool flag) = 0;
    // The host's time-out in milliseconds; 0 means the test waits without one (an operator).
    virtual unsigned int getTimerTime() = 0;
    virtual void specificExecution() = 0;
    virtual std::string convertResultToString() = 0;
    virtual std::string convertExpectedResultToString() = 0;
};
