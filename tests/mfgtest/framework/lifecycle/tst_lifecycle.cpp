/*
 * Tests the life of a manufacturing test: how AbstractTest reports once through its callback on a
 * time-out or an answer, how TestRunner runs single tests and suites and records their results,
 * and how FakeSuite hands out tests in order and deletes them. FakeTest answers at once, after a
 * delay, or never, so each timing can be produced. The Ledger counts fixture steps and deletions
 * to prove who owns what. Records received by a host are checked for order, content and count,
 * including when the host moves on from inside its callback.
 */
#include "FakeTest.h"
#include "RecordingResultCallback.h"
#include "TestRunner.h"

#include "CommunicationPort.h"

#include <QtTest>

#include <memory>

namespace {

// Builds a table row with an empty second field and a 20 ms answer delay.
Input<std::uint32_t, FakeParameter> input(const char* name, std::uint32_t expected, Answer answer, std::uint32_t measured)
{
    return {name, "", expected, FakeParameter{answer, measured, 20}};
}

} // namespace

class LifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    void timeOutReportsOnceAndDropsTheLateAnswer();
    void timeOutFlagFalseReportsTheMeasurement();
    void runnerArmsTheTimerBeforeExecute();
    void testWithoutTimeOutWaitsForItsAnswer();
    void suiteRunsInOrderAndStartsAgainAfterTheEnd();
    void hostMovingOnInsideTheResultDeletesNoRunningTest();
    void timerFiringBetweenReportAndDeliveryAddsNoRecord();
    void deletingTheSuiteMidRunDeletesItsTest();

private:
    Communication::Port tester;
    Communication::Port dut;
};

void LifecycleTest::timeOutReportsOnceAndDropsTheLateAnswer()
{
    Ledger ledger;
    RecordingResultCallback callback;
    FakeTest test(tester, dut, 1000, input("Power Validation 3.3V", 33, Answer::Later, 33), ledger, &callback);
    test.execute();
    // The flag is set before the 20 ms answer arrives, so Timed Out is reported at once, with the
    // expected value, as a failure.
    test.setTimeOutFlag(true);
    QCOMPARE(callback.records.size(), 1);
    QCOMPARE(callback.records[0].name, std::string("Power Validation 3.3V"));
    QCOMPARE(callback.records[0].result, std::string("Timed Out"));
    QCOMPARE(callback.records[0].expectedResult, std::string("33"));
    QVERIFY(!callback.records[0].passed);

    QTest::qWait(100); // the answer comes after the time-out
    QCOMPARE(callback.records.size(), 1);
    // answer() returns early on the time-out flag, so no answer is counted.
    QCOMPARE(test.answersHandled, 0);
}

void LifecycleTest::timeOutFlagFalseReportsTheMeasurement()
{
    Ledger ledger;
    RecordingResultCallback callback;
    FakeTest test(tester, dut, 1000, input("IO0 High", 7, Answer::AtOnce, 7), ledger, &callback);
    test.execute();
    QCOMPARE(callback.records.size(), 1);
    QVERIFY(callback.records[0].passed);
    // Clearing the flag after a report reports again, this time with the measured value, which
    // makes two records.
    test.setTimeOutFlag(false);
    QCOMPARE(callback.records.size(), 2);
    QCOMPARE(callback.records[1].result, std::string("7"));
    QVERIFY(callback.records[1].passed);
}

void LifecycleTest::runnerArmsTheTimerBeforeExecute()
{
    // A test that reports from inside execute() and one that never reports: one record each,
    // set-up and tear-down once each.
    Ledger ledger;
    TestRunner runner;
    // This test measures 2 against an expected 1, so it reports a failing 2 from inside execute().
    FakeTest atOnce(tester, dut, 300, input("at once", 1, Answer::AtOnce, 2), ledger, &runner);
    // This test reports only through its 300 ms time-out.
    FakeTest never(tester, dut, 300, input("never", 1, Answer::Never, 1), ledger, &runner);
    QVERIFY(runner.runTest(atOnce));
    QVERIFY(runner.runTest(never));
    QCOMPARE(runner.records().size(), 2);
    QCOMPARE(runner.records()[0].result, std::string("2"));
    QVERIFY(!runner.records()[0].passed);
    QCOMPARE(runner.records()[1].result, std::string("Timed Out"));
    QCOMPARE(runner.timeOuts(), 1);
    QCOMPARE(ledger.setUps, 2);
    QCOMPARE(ledger.tearDowns, 2);
    // contractBreaches must be empty; its entries are joined into the failure message otherwise.
    QVERIFY2(runner.contractBreaches().isEmpty(), qPrintable(runner.contractBreaches().join("; ")));
}

void LifecycleTest::testWithoutTimeOutWaitsForItsAnswer()
{
    Ledger ledger;
    TestRunner runner;
    Input<std::uint32_t, FakeParameter> slow{"LED", "", 1, FakeParameter{Answer::Later, 1, 600}};
    // A timer time of 0 gives no time-out, so the runner waits the full 600 ms for the answer.
    FakeTest test(tester, dut, 0, slow, ledger, &runner);
    QVERIFY(runner.runTest(test));
    QCOMPARE(runner.timeOuts(), 0);
    QCOMPARE(runner.records().size(), 1);
    QVERIFY(runner.records()[0].passed);
}

void LifecycleTest::suiteRunsInOrderAndStartsAgainAfterTheEnd()
{
    Ledger ledger;
    TestRunner runner;
    FakeSuite suite(tester, &runner,
                    {input("first", 1, Answer::Later, 1), input("second", 2, Answer::AtOnce, 3),
                     input("third", 3, Answer::Never, 3)},
                    ledger, 300);
    QCOMPARE(suite.size(), 3);
    // The run ends when getNextTest returns null, which also resets the suite's index to 0.
    const auto records = runner.runSuite(suite);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].name, std::string("first"));
    QVERIFY(records[0].passed);
    QCOMPARE(records[1].name, std::string("second"));
    QVERIFY(!records[1].passed);
    // The third test never answers and times out after 300 ms.
    QCOMPARE(records[2].result, std::string("Timed Out"));
    QVERIFY2(runner.contractBreaches().isEmpty(), qPrintable(runner.contractBreaches().join("; ")));
    // The run ended with a null test, which deleted the last one.
    QCOMPARE(ledger.testsDeleted, 3);

    // And the next run starts with the first test again.
    QCOMPARE(runner.runSuite(suite).size(), 3);
    // records() keeps every record across runs, so index 3 is the first record of the second run.
    QCOMPARE(runner.records()[3].name, std::string("first"));
}

void LifecycleTest::hostMovingOnInsideTheResultDeletesNoRunningTest()
{
    // A host that goes straight to the next test from inside resultReceived: the test that
    // reported is still in its answer handler (it counts the answer after packageResult), so
    // deleting it there would be a use after free. Records arrive one turn later instead.
    Ledger ledger;
    RecordingResultCallback host;
    FakeSuite suite(tester, &host,
                    {input("first", 1, Answer::AtOnce, 1), input("second", 2, Answer::Later, 2),
                     input("third", 3, Answer::AtOnce, 3)},
                    ledger);
    // Each record starts the next test from inside the callback, until the suite hands out null.
    host.onRecord = [&](const MfgTest::TestInformation&) {
        if (ITest* next = suite.getNextTest())
            next->execute();
    };
    suite.getNextTest()->execute();
    QCOMPARE(host.records.size(), 0); // not from inside the test's own call
    QVERIFY(host.waitForRecords(3));
    QCOMPARE(host.records[0].name, std::string("first"));
    QCOMPARE(host.records[1].name, std::string("second"));
    QCOMPARE(host.records[2].name, std::string("third"));
    // All three tests were deleted by the end, including the one removed when null was handed out.
    QCOMPARE(ledger.testsDeleted, 3);
}

void LifecycleTest::timerFiringBetweenReportAndDeliveryAddsNoRecord()
{
    Ledger ledger;
    RecordingResultCallback host;
    FakeSuite suite(tester, &host, {input("first", 5, Answer::AtOnce, 5)}, ledger);
    ITest* test = suite.getNextTest();
    test->execute();
    test->setTimeOutFlag(true); // the host's timer, before the record reached it
    QVERIFY(host.waitForRecords(1));
    QTest::qWait(50);
    QCOMPARE(host.records.size(), 1);
    // The answered result wins, and the later flag adds no Timed Out record.
    QCOMPARE(host.records[0].result, std::string("5"));
    QVERIFY(host.records[0].passed);
}

void LifecycleTest::deletingTheSuiteMidRunDeletesItsTest()
{
    Ledger ledger;
    RecordingResultCallback host;
    auto suite = std::make_unique<FakeSuite>(tester, &host,
                                             std::vector<Input<std::uint32_t, FakeParameter>>{
                                                 input("first", 1, Answer::Later, 1), input("second", 1, Answer::Later, 1)},
                                             ledger);
    ITest* test = suite->getNextTest();
    // set-up runs before execute, in the same order the runner uses.
    test->setUp();
    test->execute();
    // Deleting the suite mid-answer deletes the test it handed out, together with the set-up,
    // tear-down and validator that test owns: one of each.
    suite.reset();
    QCOMPARE(ledger.testsDeleted, 1);
    QCOMPARE(ledger.setUpsDeleted, 1);
    QCOMPARE(ledger.tearDownsDeleted, 1);
    QCOMPARE(ledger.validatorsDeleted, 1);
    QTest::qWait(100); // its pending answer died with it
    QCOMPARE(host.records.size(), 0);
}

QTEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
