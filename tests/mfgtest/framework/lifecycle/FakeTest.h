#pragma once

#include "lifecycle/AbstractTest.h"
#include "lifecycle/ITestSuite.h"
#include "validators/NumericValidator.h"

#include <QTimer>

#include <memory>
#include <vector>

// Counts what a test owns being destroyed, and the fixture steps run.
struct Ledger {
    int setUps = 0;
    int tearDowns = 0;
    int setUpsDeleted = 0;
    int tearDownsDeleted = 0;
    int validatorsDeleted = 0;
    int testsDeleted = 0;
};

class CountingSetUp : public ISetUp
{
public:
    explicit CountingSetUp(Ledger& ledger) : ledger(ledger) {}
    ~CountingSetUp() override { ++ledger.setUpsDeleted; }
    void setUp() override { ++ledger.setUps; }

private:
    Ledger& ledger;
};

class CountingTearDown : public ITearDown
{
public:
    explicit CountingTearDown(Ledger& ledger) : ledger(ledger) {}
    ~CountingTearDown() override { ++ledger.tearDownsDeleted; }
    void tearDown() override { ++ledger.tearDowns; }

private:
    Ledger& ledger;
};

class CountingValidator : public NumericValidator<std::uint32_t>
{
public:
    CountingValidator(const std::uint32_t* value, std::uint32_t expected, Ledger& ledger)
        : NumericValidator<std::uint32_t>(value, expected, 0)
        , ledger(ledger)
    {
    }
    ~CountingValidator() override { ++ledger.validatorsDeleted; }

private:
    Ledger& ledger;
};

// How the fake test answers after execute().
enum class Answer { AtOnce, Later, Never };

struct FakeParameter {
    Answer answer = Answer::Later;
    std::uint32_t measured = 0;
    int delayMs = 20;
};

// A test that "measures" its parameter's value, the way a real test answers from a handler.
class FakeTest : public MfgTest::AbstractTest<std::uint32_t, FakeParameter, std::uint32_t>
{
public:
    FakeTest(Communication::Port& tester, Communication::Port& dut, unsigned int timerTime,
             Input<std::uint32_t, FakeParameter> input, Ledger& ledger, IResultCallback* callback)
        : AbstractTest(tester, dut, timerTime, std::move(input), new CountingSetUp(ledger), new CountingTearDown(ledger),
                       {}, callback)
        , ledger(ledger)
    {
        validators.push_back(new CountingValidator(&result, expectedResult, ledger));
    }
    ~FakeTest() override { ++ledger.testsDeleted; }

    void specificExecution() override
    {
        if (parameter.answer == Answer::AtOnce)
            answer();
        else if (parameter.answer == Answer::Later)
            QTimer::singleShot(parameter.delayMs, &answerContext, [this]() { answer(); });
    }
    std::string convertResultToString() override { return std::to_string(result); }
    std::string convertExpectedResultToString() override { return std::to_string(expectedResult); }

    // The common pattern of an answer handler; it goes on using the test after the report,
    // as handlers that log or clean up do.
    void answer()
    {
        result = parameter.measured;
        if (timeOutFlag)
            return;
        passed = validateAll();
        packageResult();
        ++answersHandled;
    }

    int answersHandled = 0;

private:
    Ledger& ledger;
    QObject answerContext;
};

// A suite of fake tests over a table, built the way the board suites are.
class FakeSuite : public ITestSuite
{
public:
    FakeSuite(Communication::Port& tester, IResultCallback* callback, std::vector<Input<std::uint32_t, FakeParameter>> table,
              Ledger& ledger, unsigned int timerTime = 2000)
        : ITestSuite(tester, callback)
        , table(std::move(table))
        , ledger(ledger)
        , timerTime(timerTime)
    {
    }

    ITest* getNextTest() override
    {
        if (index >= table.size()) {
            index = 0;
            return handOut(nullptr);
        }
        const auto& input = table[index++];
        return handOut(new FakeTest(testerPort, dutPort, timerTime, input, ledger, resultCallback()));
    }
    void resetTestSuite() override { index = 0; }
    std::int32_t size() const override { return std::int32_t(table.size()); }

private:
    std::vector<Input<std::uint32_t, FakeParameter>> table;
    Ledger& ledger;
    unsigned int timerTime;
    std::size_t index = 0;
};
