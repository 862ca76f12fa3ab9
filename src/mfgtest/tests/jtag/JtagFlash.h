#pragma once

#include "flash/FlashTool.h"
#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "BoardSupportType.h"
#include "IListenerCallback.h"
#include "MfgTestPin.h"
#include "SetGpioCommand.h"

#include <QTimer>

#include <string>

namespace MfgTest {

struct JtagFlashParameter {
    std::string imagePath;      // relative to the working directory
    Pin resetPin;               // the tester pin wired to the device's reset
    bool resetLevel = false;    // first half of the reset pulse
    BoardSupportType boardType = BOARD_PCB_101_MANUFACTURING_TEST; // what FlashTool is told
};

// Programs the device under test over JTAG, pulses its reset line through the tester and
// reports, a second after the reset was acknowledged, whether the programming succeeded.
class JtagFlash : public AbstractTest<bool, JtagFlashParameter, bool>, public IListenerCallback
{
public:
    static constexpr int settleMs = 1000;

    JtagFlash(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
              Input<bool, JtagFlashParameter> input, ISetUp* setUp, ITearDown* tearDown,
              std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~JtagFlash() override;

    // A board type the programmer refuses gives a failed record at once.
    void specificExecution() override;
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;
    // First the programming outcome, then the reset acknowledgement.
    void dataReceived() override;

private:
    void resetDut();
    void report();

    CommandListener<bool>* flashListener;
    QueryCmd::SetGpio setGpio;
    CommandListener<bool>* resetListener;
    FlashTool flashTool;
    bool programmingReported = false;
    QTimer settleTimer;
};

} // namespace MfgTest
