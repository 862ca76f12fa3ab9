#pragma once

#include "lifecycle/ITest.h"
#include "lifecycle/QueuedResultRelay.h"

#include "CommunicationPort.h"

#include <QString>

#include <cstdint>

class IResultCallback;

// A board's sequence of tests. The suite owns the test it handed out last and the connection to
// the device under test. Tests must be built with resultCallback(), never with the host's own
// callback: records then reach the host one event-loop turn after the test reported, so a host
// may call getNextTest() (or delete the suite) from inside resultReceived().
class ITestSuite
{
public:
    ITestSuite(Communication::Port& testerPort, IResultCallback* hostCallback);
    virtual ~ITestSuite();

    ITestSuite(const ITestSuite&) = delete;
    ITestSuite& operator=(const ITestSuite&) = delete;

    // The next test, or null after the last one (the following call starts again).
    virtual ITest* getNextTest() = 0;
    virtual void initTestSuite(QString variant);
    virtual void endTestSuite();
    virtual void resetTestSuite() = 0;
    virtual std::int32_t size() const = 0;

protected:
    IResultCallback* resultCallback() { return &relay; }
    // Deletes the current test and makes `next` (possibly null) the current one.
    ITest* handOut(ITest* next);

    ITest* currentTest = nullptr;
    Communication::Port& testerPort;
    Communication::Port dutPort;

private:
    QueuedResultRelay relay;
};
