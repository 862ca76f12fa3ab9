#pragma once

#include "GuardedTest.h"

#include "fixtures/BoardFixtures.h"
#include "lifecycle/ITestSuite.h"
#include "lifecycle/Input.h"

#include <cstdint>
#include <list>

// What the board suites share: the position in the list, handing out one freshly built test at
// a time, and building a test with the suite's ports, fixtures and result receiver.
class BoardTestSuite : public ITestSuite
{
public:
    BoardTestSuite(Communication::Port& tester, IResultCallback* callback, std::int32_t testCount);

    // Deletes the test handed out before; past the last row null, and the list starts over.
    ITest* getNextTest() override;
    void resetTestSuite() override { testIndex = 0; }
    std::int32_t size() const override { return testCount; }

protected:
    virtual ITest* buildRow(int row) = 0;
    virtual ISetUp* newSetUp() = 0;
    virtual ITearDown* newTearDown() = 0;

    template <typename T, typename E, typename P>
    ITest* build(const Input<E, P>& input, unsigned int timerMs)
    {
        ITest* test = new T(testerPort, dutPort, timerMs, input, newSetUp(), newTearDown(), {}, resultCallback());
        return new GuardedTest(test, input.name, resultCallback());
    }

    const std::int32_t testCount;
    std::int32_t testIndex = 0;
};
