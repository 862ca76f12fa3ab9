#pragma once

#include "fixtures/SwitchController.h"
#include "lifecycle/AbstractTest.h"
#include "listeners/CommandListener.h"

#include "BoardSupportType.h"
#include "CommunicationPort.h"
#include "IListenerCallback.h"
#include "MfgTestPin.h"

#include <QMetaObject>

#include <cstdint>
#include <vector>

namespace MfgTest {

struct I2cCommResult {
    BoardSupportType boardType = BoardSupportType(0);
    std::uint8_t icCount = 0;
    std::vector<std::uint16_t> chipIds;
};

struct I2cCommParameter {
    Pin i2cEnablePin;   // driven high
    Pin i2cDkEnablePin; // driven low
    BoardSupportType boardType = BoardSupportType(0); // carried, read by nothing
};

// The device under test's microcontroller talking over I2C to its own chips: what it reports in
// its board information (board type, slot count, chip IDs) must match the expected record.
class I2cComm : public AbstractTest<I2cCommResult, I2cCommParameter, I2cCommResult>, public IListenerCallback
{
public:
    I2cComm(Communication::Port& testerPort, Communication::Port& dutPort, unsigned int timerTime,
            Input<I2cCommResult, I2cCommParameter> input, ISetUp* setUp, ITearDown* tearDown,
            std::list<AbstractTestValidator*> validators, IResultCallback* callback);
    ~I2cComm() override;

    // Uses the suite's connection to the device when it is there; connects it otherwise.
    void specificExecution() override;
    std::string getDUTCommPort();
    void dataReceived() override;
    void receiveBoardInformation(Communication::Port::State state);
    std::string convertResultToString() override;
    std::string convertExpectedResultToString() override;

private:
    void report();
    void releasePort();

    CommandListener<Communication::Port::State>* portStateListener;
    SwitchController* switchController;
    // The port tells its listener only of the firmware step; the board information comes with
    // the state change to connected, which this watches.
    QMetaObject::Connection stateWatch;
    bool portReleased = false;
};

} // namespace MfgTest
