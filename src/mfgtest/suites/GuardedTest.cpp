/*
 * Wraps a test so that a std::exception thrown by its setUp, execute or tearDown becomes a failed
 * result under the test's name instead of propagating.
 */
#include "GuardedTest.h"

#include "lifecycle/TestInformation.h"

#include <exception>

GuardedTest::GuardedTest(ITest* test, std::string name, IResultCallback* callback)
    : test(test)
    , name(std::move(name))
    , callback(callback)
{
}

void GuardedTest::setUp()
{
    guarded([this]() { test->setUp(); });
}

void GuardedTest::execute()
{
    guarded([this]() { test->execute(); });
}

void GuardedTest::tearDown()
{
    guarded([this]() { test->tearDown(); });
}

void GuardedTest::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        // The result text is "Error: " plus the message. Exceptions not derived from
        // std::exception are not caught here.
        callback->resultReceived({name, std::string("Error: ") + error.what(), test->convertExpectedResultToString(), false});
    }
}
