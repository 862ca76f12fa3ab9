/*
 * Checks the board information that the device under test reports over its own connection: board
 * type, slot count and chip IDs. specificExecution enables the I2C switch, then watches the port's
 * connection state. If the port is already connected, it reads the information at once; if the
 * port is mid-connection, it waits for the watch; if it is disconnected, it finds the port name
 * and connects. receiveBoardInformation acts only on Connected. It fills the result, releases the
 * port and reports. releasePort runs once per object and drops both the watch and the port
 * listener.
 */
#include "i2c/I2cComm.h"

#include "usb/DutPortSearch.h"

#include "validators/ListNumericValidator.h"
#include "validators/NumericValidator.h"

#include <QObject>
#include <QString>

namespace MfgTest {

namespace {

std::string numberText(int value)
{
    return std::to_string(value);
}

std::string i2cCommText(const I2cCommResult& value)
{
    // For board type 5 with chips 10 and 20, this gives "BoardApp: 5\n #IC: 2\n ChipId: 10\n
    // ChipId: 20\n ". Every line after the first starts with a space.
    std::string text = "BoardApp: " + numberText(int(value.boardType)) + "\n #IC: " + numberText(value.icCount) + "\n ";
    for (std::uint16_t chipId : value.chipIds)
        text += "ChipId: " + numberText(chipId) + "\n ";
    return text;
}

// Board types compare on their low byte, as the production log always did.
class BoardTypeValidator : public NumericValidator<std::uint8_t>
{
public:
    // The base compares lowByte, not the board type itself.
    BoardTypeValidator(const BoardSupportType* value, BoardSupportType expected)
        : NumericValidator<std::uint8_t>(&lowByte, std::uint8_t(expected), 0)
        , value(value)
    {
    }
    bool validate() override
    {
        // Refreshed on each validation, so the value compared is the current one. Board type
        // 0x1203 compares as 0x03.
        lowByte = std::uint8_t(*value);
        return NumericValidator<std::uint8_t>::validate();
    }

private:
    const BoardSupportType* value;
    std::uint8_t lowByte = 0;
};

} // namespace

I2cComm::I2cComm(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
                 Input<I2cCommResult, I2cCommParameter> input, ISetUp* setUp, ITearDown* tearDown,
                 std::list<AbstractTestValidator*> validators, IResultCallback* callback)
    : AbstractTest(testerPort, dutPort, timerTime, std::move(input), setUp, tearDown, std::move(validators), callback)
    , switchController(new SwitchController(testerPort.getCommStack(), parameter.i2cEnablePin, parameter.i2cDkEnablePin))
{
    // All three comparisons use tolerance 0. The list validator compares the chip IDs against the
    // expected list.
    this->validators.push_back(new BoardTypeValidator(&result.boardType, expectedResult.boardType));
    this->validators.push_back(new NumericValidator<std::uint8_t>(&result.icCount, expectedResult.icCount, 0));
    this->validators.push_back(new ListNumericValidator<std::uint16_t>(&result.chipIds, &expectedResult.chipIds, 0));
    portStateListener = new CommandListener<Communication::Port::State>(this);
}

I2cComm::~I2cComm()
{
    releasePort();
    delete switchController;
    delete portStateListener;
}

void I2cComm::specificExecution()
{
    // Cleared so that IDs from an earlier run are gone if the board information lists no devices.
    result.chipIds.clear();
    switchController->enableCommunication(true);
    // Set before the state is read, so a change to Connected after this point still reaches
    // receiveBoardInformation.
    stateWatch = QObject::connect(&dutPort, &Communication::Port::connectionStatus,
                                  [this](Communication::Port::State state) { receiveBoardInformation(state); });
    switch (dutPort.getState()) {
    case Communication::Port::Connected:
        receiveBoardInformation(Communication::Port::Connected);
        return;
    case Communication::Port::Identifying:
    case Communication::Port::FirmwareReceived:
        return; // the state watch reports once it is connected
    case Communication::Port::Disconnected:
        break;
    }
    const std::string name = getDUTCommPort();
    // With an empty name, no connection is tried.
    if (!name.empty())
        passed = dutPort.connectTo(QString::fromStdString(name), portStateListener);
    if (passed || timeOutFlag)
        return;
    // The connection did not start: the port is released and the result is validated as it stands.
    releasePort();
    report();
}

std::string I2cComm::getDUTCommPort()
{
    return findDutPortName(testerPort);
}

void I2cComm::dataReceived()
{
    // Only Connected moves on. Any other state leaves passed false and waits.
    receiveBoardInformation(portStateListener->value);
}

void I2cComm::receiveBoardInformation(Communication::Port::State state)
{
    passed = false;
    // Both the watch and the listener can call this. Once the port is released, every later call
    // stops here.
    if (portReleased || state != Communication::Port::Connected)
        return;
    const Board::Meta board = dutPort.getBoardInformation();
    // With no devices, boardType and icCount keep their earlier values and chipIds stays empty.
    if (!board.devices.empty()) {
        result.icCount = std::uint8_t(board.devices.size());
        result.boardType = board.boardType;
        result.chipIds.clear();
        // The count is truncated to a byte: 300 devices read as 44, and only 44 IDs are pushed.
        for (std::size_t slot = 0; slot < result.icCount; ++slot)
            result.chipIds.push_back(board.devices[slot].chipId);
    }
    // Released before the timeout check, so the watch and the listener are dropped even when no
    // record is sent.
    releasePort();
    if (timeOutFlag)
        return;
    report();
}

void I2cComm::report()
{
    passed = validateAll();
    packageResult();
}

void I2cComm::releasePort()
{
    // The destructor calls this too, so repeat calls must do nothing.
    if (portReleased)
        return;
    portReleased = true;
    QObject::disconnect(stateWatch);
    dutPort.disconnectListener();
}

std::string I2cComm::convertResultToString()
{
    return i2cCommText(result);
}

std::string I2cComm::convertExpectedResultToString()
{
    return i2cCommText(expectedResult);
}

} // namespace MfgTest
