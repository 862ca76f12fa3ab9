/*
 * Builds a simulated manufacturing bench made of three parts. The first is a tester board and the
 * second a device-under-test board, each started with manufacturing options. The third is a
 * runtime folder holding a port probe, a scripted OpenOCD, a board config, and firmware images and
 * pictures for three boards. Settings go to a temporary folder for the bench's lifetime. Tests
 * connect the tester port, and a port of their own, to the two boards by their announced names.
 * They then filter what each board received with the static helpers and compare it with a table of
 * commands.
 */
#include "MfgBench.h"

#include <QSettings>
#include <QtTest>

namespace {

// Commands counted as identification; testFrames drops them, so a test compares only the requests
// it caused.
constexpr int identificationCommands[] = {35, 255};
constexpr int responseFlag = 0x01;

// Wraps a shell body as the script that stands for OpenOCD. The default script writes the finish
// message to stderr and exits 0; breakOpenOcd replaces it with one that reports no device and
// exits 1.
QByteArray openOcdScript(const QByteArray& body)
{
    return "#!/bin/sh\n" + body + "\n";
}

} // namespace

MfgBench::MfgBench()
{
    // OpenOCD's place is a setting: never the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    // A static switch, so it affects every Port in the process, not only this bench's ports.
    Communication::Port::skipFwValidation = true;
    runtime.addPortProbe();
    runtime.addProgram(openOcd, openOcdScript("echo '** Programming Finished **' >&2\nexit 0"));
    runtime.addFile("manufacturing/openocd/scripts/board/st_nucleo_f4.cfg", "# board");
    for (const char* board : {"PCB086", "PCB0121", "PCB0136"}) {
        runtime.addFile(QStringLiteral("manufacturing/%1/DUT_%1.elf").arg(board), "ELF");
        runtime.addFile(QStringLiteral("manufacturing/%1/boardLedPositionSchematic.png").arg(board), {});
    }
    testerBoard = std::make_unique<SimulatedBoard>(
        QStringList{"--manufacturing", "--board-type", "23", "--description", "Tamrel Mfg_Test"});
    dutBoard = std::make_unique<SimulatedBoard>(QStringList{"--manufacturing", "--description", "Tamrel DUT"});
}

MfgBench::~MfgBench()
{
    // Runs before any member is destroyed, so the port is disconnected while the tester board
    // still exists. The members then go in reverse order of declaration: the boards before the
    // port.
    testerPort.disconnect();
}

bool MfgBench::isReady() const
{
    // Both announced names must be non-empty, because connectTester and connectDut connect by
    // those names.
    return runtime.isValid() && testerBoard->isReady() && dutBoard->isReady()
           && !testerBoard->announcedName().isEmpty() && !dutBoard->announcedName().isEmpty();
}

bool MfgBench::waitConnected(Communication::Port& port)
{
    // Polls the port's state for up to five seconds and returns false on timeout.
    return QTest::qWaitFor([&]() { return port.getState() == Communication::Port::Connected; }, 5000);
}

bool MfgBench::connectTester()
{
    // Short-circuits: if connectTo fails, there is no wait.
    return testerPort.connectTo(testerBoard->announcedName()) && waitConnected(testerPort);
}

bool MfgBench::connectDut(Communication::Port& port)
{
    return port.connectTo(dutBoard->announcedName()) && waitConnected(port);
}

bool MfgBench::configure(SimulatedBoard& board, QJsonObject keys)
{
    // keys is taken by value, so the op field is added to a copy and the caller's object is left
    // unchanged.
    keys.insert("op", "configure");
    return board.ok(keys);
}

bool MfgBench::breakOpenOcd()
{
    return runtime.addProgram(openOcd, openOcdScript("echo 'Error: no device found' >&2\nexit 1"));
}

QList<SimulatedFrame> MfgBench::framesOf(const QList<SimulatedFrame>& frames, int command)
{
    QList<SimulatedFrame> selected;
    for (const SimulatedFrame& frame : frames)
        if (frame.command == command)
            selected.append(frame);
    return selected;
}

QList<SimulatedFrame> MfgBench::testFrames(const QList<SimulatedFrame>& frames)
{
    QList<SimulatedFrame> selected;
    for (const SimulatedFrame& frame : frames)
        if ((frame.flags & responseFlag) == 0
            && std::find(std::begin(identificationCommands), std::end(identificationCommands), frame.command)
                   == std::end(identificationCommands))
            selected.append(frame);
    return selected;
}

MfgBench::Commands MfgBench::commandsOf(const QList<SimulatedFrame>& frames)
{
    Commands commands;
    for (const SimulatedFrame& frame : testFrames(frames))
        commands.append({frame.command, frame.payload});
    return commands;
}
