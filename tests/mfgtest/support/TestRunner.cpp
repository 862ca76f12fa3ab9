#include "TestRunner.h"

#include <QTest>

namespace {
// A report that a test owes after setTimeOutFlag(true) comes at the latest one event-loop turn
// later; this only bounds a broken test.
constexpr int reportAfterTimeOutMs = 5000;
} // namespace

TestRunner::TestRunner(int operatorWaitMs)
    : operatorWaitMs(operatorWaitMs)
{
    hostTimer.setSingleShot(true);
    QObject::connect(&hostTimer, &QTimer::timeout, [this]() {
        if (!running || reported)
            return;
        ++hostTimeOuts;
        running->setTimeOutFlag(true);
    });
}

void TestRunner::resultReceived(MfgTest::TestInformation info)
{
    if (reported)
        breaches.append(QStringLiteral("second record for \"%1\"").arg(QString::fromStdString(info.name)));
    reported = true;
    hostTimer.stop();
    received.append(info);
}

bool TestRunner::waitForRecord(int alreadyReceived, int timeoutMs)
{
    return QTest::qWaitFor([&]() { return received.size() > alreadyReceived; }, timeoutMs);
}

bool TestRunner::runTest(ITest& test)
{
    const int before = received.size();
    running = &test;
    reported = false;
    test.setUp();
    const unsigned int timeOut = test.getTimerTime();
    if (timeOut > 0)
        hostTimer.start(int(timeOut));
    test.execute();
    const int wait = timeOut > 0 ? int(timeOut) + reportAfterTimeOutMs : operatorWaitMs;
    const bool got = waitForRecord(before, wait);
    hostTimer.stop();
    if (!got)
        breaches.append(QStringLiteral("no record within %1 ms").arg(wait));
    test.tearDown();
    // Late records of this test would show up as breaches of the next one; give them a turn.
    QTest::qWait(0);
    running = nullptr;
    return got;
}

QList<MfgTest::TestInformation> TestRunner::runSuite(ITestSuite& suite, const QString& variant)
{
    const int before = received.size();
    suite.initTestSuite(variant);
    while (ITest* test = suite.getNextTest())
        runTest(*test);
    suite.endTestSuite();
    return received.mid(before);
}
