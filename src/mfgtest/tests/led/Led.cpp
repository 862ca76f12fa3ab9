/*
 * Runs an LED check colour by colour. For each colour, it lights that colour's LEDs on the device
 * and opens a dialog asking the operator. It moves on once both the device's acknowledgement and
 * the answer are in, or when the guard timer runs out after the answer. After the last colour, it
 * switches all LEDs off and reports on that acknowledgement or on the guard timeout. A colour
 * passes only if the device acknowledged it and the operator confirmed it. step and current keep
 * late signals from an earlier colour or phase from acting.
 */
#include "led/Led.h"

#include "TestTexts.h"

#include "validators/BoolValidator.h"

#include "CommunicationPort.h"

namespace MfgTest {

Led::Led(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
         Input<LedResult, LedParameters> input, ISetUp* setUp, ITearDown* tearDown,
         std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , setLed(dutPort.getCommStack())
{
    this->validators.push_back(new BoolValidator(&result.red, expectedResult.red));
    this->validators.push_back(new BoolValidator(&result.green, expectedResult.green));
    this->validators.push_back(new BoolValidator(&result.blue, expectedResult.blue));
    // The per-colour callbacks sit at the index of their colour, and the switch-off callback comes
    // last. ask and switchOff rely on this order.
    for (int colour = 0; colour < colours; ++colour)
        ledCallbacks.push_back(new CustomListenerCallback([this, colour]() { acknowledged(colour); }));
    ledCallbacks.push_back(new CustomListenerCallback([this]() { setResult(); }));
}

Led::~Led()
{
    for (IListenerCallback* callback : ledCallbacks)
        delete callback;
    delete guardTimer;
    delete validationDialog; // null when the dialog is gone already
}

void Led::specificExecution()
{
    guardTimer = new TimerController;
    // One guard timer serves both the wait for an acknowledgement and the wait for the switch-off.
    QObject::connect(guardTimer, &TimerController::timeout, this, [this]() { guardExpired(); });
    ask(0);
}

QString Led::question(int colour) const
{
    const QString name = QString::fromStdString(colorNames[std::size_t(colour)]);
    // For a colour name N, this gives the question text followed by <font color = "N">N.
    return QStringLiteral("Are all LEDs (circled red above) <font color = \"") + name + QStringLiteral("\">") + name;
}

const std::vector<std::uint8_t>& Led::ledsOf(int colour) const
{
    switch (colour) {
    case 0:
        return parameter.redLeds;
    case 1:
        return parameter.greenLeds;
    default:
        return parameter.blueLeds;
    }
}

void Led::ask(int colour)
{
    step = Step::Asking;
    current = colour;
    const std::vector<std::uint8_t>& leds = ledsOf(colour);
    // The count byte is the list size. The acknowledgement comes back through that colour's
    // callback.
    setLed.request(std::uint8_t(leds.size()), leds, ledCallbacks[std::size_t(colour)]);

    // The one answered last may still be delivering its finished signal: it goes later.
    if (validationDialog)
        validationDialog->deleteLater();
    validationDialog = new ImageValidatorDialog(QStringLiteral("LED Test"), parameter.picture, question(colour));
    QObject::connect(validationDialog, &QDialog::finished, this,
                     [this, colour](int dialogResult) { operatorAnswered(colour, dialogResult); });
    validationDialog->open();
}

void Led::operatorAnswered(int colour, int dialogResult)
{
    // Answers from an older dialog, or after the asking phase, are ignored.
    if (step != Step::Asking || colour != current)
        return;
    // Any non-zero dialog result counts as confirmed, so QDialog::Accepted (1) confirms and
    // Rejected (0) does not.
    operatorConfirmed[std::size_t(colour)] = dialogResult != 0;
    answerIn[std::size_t(colour)] = true;
    if (acknowledgementIn[std::size_t(colour)])
        moveOnFrom(colour);
    else
        guardTimer->startTimer(acknowledgementWaitMs);
}

void Led::acknowledged(int colour)
{
    ledAcknowledged[std::size_t(colour)] = setLed.getResult();
    acknowledgementIn[std::size_t(colour)] = true;
    // An acknowledgement that arrives before the answer is only recorded. operatorAnswered moves
    // on when the answer follows.
    if (step == Step::Asking && colour == current && answerIn[std::size_t(colour)])
        moveOnFrom(colour);
}

void Led::moveOnFrom(int colour)
{
    guardTimer->stopTimer();
    // Colours 0 up to colours - 1 are asked in turn; after the last one, the LEDs go off.
    if (colour + 1 < colours)
        ask(colour + 1);
    else
        switchOff();
}

void Led::switchOff()
{
    step = Step::SwitchingOff;
    // A count of zero with an empty list switches the LEDs off. The last callback leads to
    // setResult.
    setLed.request(0, {}, ledCallbacks.back());
    guardTimer->startTimer(acknowledgementWaitMs);
}

void Led::guardExpired()
{
    if (step == Step::Asking)
        moveOnFrom(current); // the acknowledgement did not come: that colour stays unacknowledged
    else
        setResult();
}

void Led::setResult()
{
    // Only the switch-off phase reports, so a second call after reporting stops here.
    if (step != Step::SwitchingOff)
        return;
    step = Step::Reported;
    guardTimer->stopTimer();
    // Both must hold for a colour: an LED the device acknowledged but the operator rejected gives
    // false.
    result = {ledAcknowledged[0] && operatorConfirmed[0], ledAcknowledged[1] && operatorConfirmed[1],
              ledAcknowledged[2] && operatorConfirmed[2]};
    if (timeOutFlag)
        return;
    passed = validateAll();
    packageResult();
}

std::string Led::text(const LedResult& value) const
{
    const bool flags[colours] = {value.red, value.green, value.blue};
    std::string text;
    for (int colour = 0; colour < colours; ++colour)
        text += colorNames[std::size_t(colour)] + "\t" + lowerText(flags[colour]) + "\n";
    return text;
}

std::string Led::convertResultToString()
{
    return text(result);
}

std::string Led::convertExpectedResultToString()
{
    return text(expectedResult);
}

} // namespace MfgTest
