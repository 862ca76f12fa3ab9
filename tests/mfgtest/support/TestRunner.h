#pragma once

#include "lifecycle/IResultCallback.h"
#include "lifecycle/ITest.h"
#include "lifecycle/ITestSuite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

// A host for the tests: drives a suite (or one test) the way the runner contract asks. For each
// test: setUp(), a single-shot timer of getTimerTime() ms armed before execute() (none for 0),
// execute(), wait for the record; on expiry setTimeOutFlag(true) and wait for that record; stop
// the timer; tearDown(). Build the suite (or test) with the runner as its IResultCallback.
class TestRunner : public IResultCallback
{
public:
    // `operatorWaitMs` bounds the wait of a test without time-out (getTimerTime() 0), which on
    // a production bench waits for the operator; a test that passes it is recorded as missing.
    explicit TestRunner(int operatorWaitMs = 10000);

    void resultReceived(MfgTest::TestInformation info) override;

    // initTestSuite(variant), every test until getNextTest() gives null, endTestSuite().
    QList<MfgTest::TestInformation> runSuite(ITestSuite& suite, const QString& variant = QString());
    // One test on its own; returns false when no record came.
    bool runTest(ITest& test);

    const QList<MfgTest::TestInformation>& records() const { return received; }
    // What the runner saw go wrong: a second record for one test, a test that never reported.
    const QStringList& contractBreaches() const { return breaches; }
    // How many host time-outs fired.
    int timeOuts() const { return hostTimeOuts; }

private:
    bool waitForRecord(int alreadyReceived, int timeoutMs);

    int operatorWaitMs;
    QTimer hostTimer;
    ITest* running = nullptr;
    bool reported = false;
    int hostTimeOuts = 0;
    QList<MfgTest::TestInformation> received;
    QStringList breaches;
};
