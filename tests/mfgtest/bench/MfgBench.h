#pragma once

#include "fixtures/BoardFixtures.h"
#include "lifecycle/IResultCallback.h"
#include "lifecycle/Input.h"
#include "validators/AbstractTestValidator.h"

#include "CommunicationPort.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <list>

#include <memory>

// A production bench: the tester board (described "Tamrel Mfg_Test") and the device under test
// ("Tamrel DUT"), both simulated with their manufacturing firmware and announced like USB boards,
// in a runtime folder that holds PortProbe, a stand-in OpenOCD that programs at once, the
// firmware images and the LED pictures. The tester's port is connected by connectTester().
class MfgBench
{
public:
    static constexpr const char* openOcd = "manufacturing/openocd/bin/openOCD.exe";

    MfgBench();
    ~MfgBench();

    bool isReady() const;
    // Connects the tester's port and waits until the board is identified.
    bool connectTester();
    // Connects `port` to the device under test and waits until it is identified.
    bool connectDut(Communication::Port& port);

    SimulatedBoard& tester() { return *testerBoard; }
    SimulatedBoard& dut() { return *dutBoard; }
    bool configure(SimulatedBoard& board, QJsonObject keys);
    // An OpenOCD that ends without finishing the programming.
    bool breakOpenOcd();

    // A test on this bench with the fixture of the boards without switched paths.
    template <typename T, typename E, typename P>
    std::unique_ptr<T> make(Communication::Port& dutPort, const Input<E, P>& input, unsigned int timerMs,
                            IResultCallback* callback)
    {
        return std::make_unique<T>(testerPort, dutPort, timerMs, input, new SetUp0118, new TearDown0118,
                                   std::list<AbstractTestValidator*>{}, callback);
    }

    // The frames of one command that a board received, in order.
    static QList<SimulatedFrame> framesOf(const QList<SimulatedFrame>& frames, int command);
    // The requests a board received, identification left out.
    static QList<SimulatedFrame> testFrames(const QList<SimulatedFrame>& frames);
    // The same requests as (command, payload) pairs, for comparing with a table.
    using Commands = QList<QPair<int, QByteArray>>;
    static Commands commandsOf(const QList<SimulatedFrame>& frames);

    RuntimeFolder runtime;
    Communication::Port testerPort;

private:
    static bool waitConnected(Communication::Port& port);

    QTemporaryDir settingsFolder;
    std::unique_ptr<SimulatedBoard> testerBoard;
    std::unique_ptr<SimulatedBoard> dutBoard;
};
