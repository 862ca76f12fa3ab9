#pragma once

#include "BoardTestSuite.h"
#include "DevkitBoards.h"

#include <vector>

// The kind of test at one position of a development kit's list; the index picks line or
// channel k of the kind.
struct DevkitRow {
    enum Kind { Power3V, Power2_8V, Power1_8V, Jtag, UsbEnum, I2cInternal, McuIo, GpioInternal, Waveform,
                I2cExternal, GpioExternal, Led };
    Kind kind;
    int k;
    unsigned int timerMs;
};

// A development kit's list of tests over its inputs. Every test gets a fixture that switches the
// tester's I2C and GPIO paths to the kit before and after it.
class DevkitTestSuite : public BoardTestSuite
{
public:
    DevkitTestSuite(Communication::Port& tester, IResultCallback* callback, const DevkitInputs& inputs,
                    std::vector<DevkitRow> rows);

protected:
    ITest* buildRow(int row) override;
    ISetUp* newSetUp() override;
    ITearDown* newTearDown() override;

private:
    const DevkitInputs& inputs;
    const std::vector<DevkitRow> rows;
};

// The 24 tests of a PCB086 board.
class TestSuite086 : public DevkitTestSuite
{
public:
    TestSuite086(Communication::Port& tester, IResultCallback* callback);
};

// The 28 tests of a PCB0121 board: those of PCB086 with each channel's waveform test twice.
class TestSuite0121 : public DevkitTestSuite
{
public:
    TestSuite0121(Communication::Port& tester, IResultCallback* callback);
};
