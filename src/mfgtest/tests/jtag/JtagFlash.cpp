/*
 * Programs the device under test through FlashTool, pulses the reset pin through the tester, then
 * waits settleMs before reporting. dataReceived serves both listeners. The first call carries the
 * programming outcome and starts the reset; the next call starts the single-shot settle timer,
 * whose timeout reports. If the tool throws invalid_argument, programming and reset are skipped
 * and false is reported at once.
 */
#include "jtag/JtagFlash.h"

#include "TestTexts.h"

#include "validators/BoolValidator.h"

#include "CommunicationPort.h"

#include <stdexcept>

namespace MfgTest {

JtagFlash::JtagFlash(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                     Input<bool, JtagFlashParameter> input, ISetUp* setUp, ITearDown* tearDown,
                     std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , flashListener(new CommandListener<bool>(this))
    , setGpio(testerPort.getCommStack())
    , resetListener(new CommandListener<bool>(this))
{
    this->validators.push_back(new BoolValidator(&result, expectedResult));
    // Single shot, so one start gives one report. Starting it again before it fires pushes the
    // report back by settleMs.
    settleTimer.setSingleShot(true);
    settleTimer.setInterval(settleMs);
    QObject::connect(&settleTimer, &QTimer::timeout, [this]() { report(); });
}

JtagFlash::~JtagFlash()
{
    delete flashListener;
    delete resetListener;
}

void JtagFlash::specificExecution()
{
    try {
        flashTool.program(parameter.imagePath, flashListener, parameter.boardType);
    } catch (const std::invalid_argument&) {
        // Nothing was started: the board cannot be programmed with this input.
        programmingReported = true;
        result = false;
        report();
    }
}

void JtagFlash::dataReceived()
{
    if (!programmingReported) {
        programmingReported = true;
        // Only the programming outcome becomes the result. The reset acknowledgement's value is
        // never read.
        result = flashListener->value;
        resetDut();
        return;
    }
    settleTimer.start();
}

void JtagFlash::resetDut()
{
    // Two writes on the same pin: resetLevel, then its opposite. With resetLevel false, the pin
    // gets false, then true.
    setGpio.request({parameter.resetPin, parameter.resetPin}, {parameter.resetLevel, !parameter.resetLevel},
                    resetListener);
}

void JtagFlash::report()
{
    // After a timeout nothing is packaged, and the timer's call ends here too.
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string JtagFlash::convertResultToString()
{
    return capitalisedText(result);
}

std::string JtagFlash::convertExpectedResultToString()
{
    return capitalisedText(expectedResult);
}

} // namespace MfgTest
