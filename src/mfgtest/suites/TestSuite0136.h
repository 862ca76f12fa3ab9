#pragma once

#include "Board0136.h"
#include "BoardTestSuite.h"

#include <QString>

// The 20 tests of a PCB0136 board. The suite switches the board on and off around a run, and
// the variant given to initTestSuite ("136B1", "136B2") picks the flash identification this
// suite expects; other suite objects keep their own.
class TestSuite0136 : public BoardTestSuite
{
public:
    TestSuite0136(Communication::Port& tester, IResultCallback* callback);

    // Any other variant text keeps the expectation of the last known one.
    void initTestSuite(QString variant) override;
    void endTestSuite() override;
    void dutEnable(bool on);

    std::uint32_t expectedFlashId() const { return iFlash.expectedResult.flashId; }

protected:
    ITest* buildRow(int row) override;
    ISetUp* newSetUp() override { return new SetUp0118; }
    ITearDown* newTearDown() override { return new TearDown0118; }

private:
    Input<MfgTest::FlashExternalResult, unsigned int> iFlash;
};
