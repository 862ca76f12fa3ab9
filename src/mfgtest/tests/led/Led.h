#pragma once

#include "dialogs/ImageValidatorDialog.h"
#include "gpio/TimerController.h"
#include "lifecycle/AbstractTest.h"
#include "listeners/CustomListenerCallback.h"

#include "SetLedCommand.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace MfgTest {

struct LedResult {
    bool red = false;
    bool green = false;
    bool blue = false;
};

struct LedParameters {
    std::vector<std::uint8_t> redLeds;
    std::vector<std::uint8_t> greenLeds;
    std::vector<std::uint8_t> blueLeds;
    QString picture; // the board picture with the LEDs circled
};

// The device's RGB LEDs, checked with the operator: per colour the device lights them and the
// operator says whether they are lit, in a dialog that does not block. A colour passes when the
// device acknowledged it and the operator confirmed it. The next colour is lit only once the
// operator has answered and the acknowledgement is in (or has not come within a second).
class Led : public QObject, public AbstractTest<LedResult, LedParameters, LedResult>
{
public:
    static constexpr int colours = 3;
    static constexpr unsigned int acknowledgementWaitMs = 1000;

    Led(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
        Input<LedResult, LedParameters> input, ISetUp* setUp, ITearDown* tearDown,
        std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~Led() override;

    // Lights the first colour and shows its question; returns at once.
    void specificExecution() override;
    void setResult();
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;

    // The question of one colour, as the dialog shows it.
    QString question(int colour) const;
    // The dialog on screen (or last shown); null before the first.
    ImageValidatorDialog* dialog() const { return validationDialog; }

private:
    enum class Step { Idle, Asking, SwitchingOff, Reported };

    void ask(int colour);
    void operatorAnswered(int colour, int dialogResult);
    void acknowledged(int colour);
    void moveOnFrom(int colour);
    void switchOff();
    void guardExpired();
    const std::vector<std::uint8_t>& ledsOf(int colour) const;
    std::string text(const LedResult& value) const;

    TimerController* guardTimer = nullptr;
    std::array<bool, colours> ledAcknowledged{};
    std::array<bool, colours> operatorConfirmed{};
    std::array<bool, colours> acknowledgementIn{};
    std::array<bool, colours> answerIn{};
    QPointer<ImageValidatorDialog> validationDialog;
    const std::vector<std::string> colorNames{"Red", "Green", "Blue"};
    QueryCmd::SetLed setLed;
    std::vector<IListenerCallback*> ledCallbacks;
    Step step = Step::Idle;
    int current = 0;
};

} // namespace MfgTest
