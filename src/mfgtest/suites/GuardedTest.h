#pragma once

#include "lifecycle/IResultCallback.h"
#include "lifecycle/ITest.h"

#include <functional>
#include <memory>
#include <string>

// A test as a suite hands it out: an exception out of the test's own steps (a refused board type,
// a frame the communication layer refuses) ends the test with one failed record instead of
// reaching the host. Everything else goes to the test unchanged.
class GuardedTest : public ITest
{
public:
    GuardedTest(ITest* test, std::string name, IResultCallback* callback);

    void setUp() override;
    void execute() override;
    void tearDown() override;
    bool getTimeOutFlag() override { return test->getTimeOutFlag(); }
    void setTimeOutFlag(bool flag) override { test->setTimeOutFlag(flag); }
    unsigned int getTimerTime() override { return test->getTimerTime(); }
    void specificExecution() override { test->specificExecution(); }
    std::string convertResultToString() override { return test->convertResultToString(); }
    std::string convertExpectedResultToString() override { return test->convertExpectedResultToString(); }

    ITest& guardedTest() { return *test; }
    const std::string& testName() const { return name; }

private:
    void guarded(const std::function<void()>& step);

    std::unique_ptr<ITest> test;
    std::string name;
    IResultCallback* callback;
};
