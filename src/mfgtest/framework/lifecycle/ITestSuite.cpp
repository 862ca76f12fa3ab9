/*
 * Holds the test handed out last and the relay that stands in front of the host's callback.
 * handOut deletes the previous test and reopens the relay only for a non-null test.
 */
#include "lifecycle/ITestSuite.h"

ITestSuite::ITestSuite(Communication::Port& testerPort, IResultCallback* hostCallback)
    : testerPort(testerPort)
    , relay(hostCallback)
{
}

ITestSuite::~ITestSuite()
{
    // Before dutPort goes: tests hold references to it.
    delete currentTest;
}

void ITestSuite::initTestSuite(QString) {}

void ITestSuite::endTestSuite() {}

ITest* ITestSuite::handOut(ITest* next)
{
    delete currentTest;
    currentTest = next;
    if (next)
        relay.openReport();
    return next;
}
