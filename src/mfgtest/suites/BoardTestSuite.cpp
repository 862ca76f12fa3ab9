/*
 * Hands out one test at a time, building row testIndex only on request; past the end it returns
 * null and starts over.
 */
#include "BoardTestSuite.h"

BoardTestSuite::BoardTestSuite(Communication::Port& tester, IResultCallback* callback, std::int32_t testCount)
    : ITestSuite(tester, callback)
    , testCount(testCount)
{
}

ITest* BoardTestSuite::getNextTest()
{
    handOut(nullptr);
    // Post-increment: with 24 tests, calls 1 to 24 build rows 0 to 23 and the 25th returns null.
    const int row = testIndex++;
    if (row >= testCount) {
        testIndex = 0;
        return nullptr;
    }
    return handOut(buildRow(row));
}
