#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// A received frame as the simulated board recorded it.
struct SimulatedFrame {
    int seq = 0;
    int flags = 0;
    int command = 0;
    QByteArray payload;
};

// Runs the Python board simulator on a pseudo-terminal and drives it through its control
// channel (one JSON line per command on stdin, one JSON reply line on stdout). While waiting for
// a reply it keeps the Qt event loop turning, so the program's serial port goes on working.
class SimulatedBoard
{
public:
    explicit SimulatedBoard(const QStringList& options = {});
    ~SimulatedBoard();

    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    bool isReady() const { return !ptyPath.isEmpty(); }
    // The pseudo-terminal's device path, which the serial line opens directly.
    QString portName() const { return ptyPath; }
    // The port name under which the board announced itself (DEVKIT_SIMULATED_PORTS), if it did.
    QString announcedName() const { return announcedPortName; }

    // Sends one control command; returns its reply, or {"ok":false} when the simulator did not
    // answer within the time limit.
    QJsonObject control(QJsonObject command, int timeoutMs = 10000);
    bool ok(const QJsonObject& command) { return control(command).value("ok").toBool(); }

    bool setReply(int command, int status, const QByteArray& payload = {});
    bool setSilent(int command);
    // Keeps every later request unanswered until releaseReplies(): from now on, or, with a
    // command, from the board's answer to its next request on.
    bool holdReplies(int afterCommand = -1);
    bool releaseReplies();
    bool sendEvent(int command, const QByteArray& payload, int seq = -1);
    bool fault(const QString& kind, int count = 0);
    bool hangUp();
    bool writeRaw(const QByteArray& bytes);
    bool clearFrames();
    QList<SimulatedFrame> frames();
    // Waits, with the event loop running, until the board has recorded at least `count` frames.
    QList<SimulatedFrame> waitFrames(int count, int timeoutMs = 5000);
    // Waits, with the event loop running, until the board has received nothing new for `quietMs`;
    // returns the frames recorded by then, or nothing when the traffic never settled.
    QList<SimulatedFrame> waitQuiet(int quietMs = 300, int timeoutMs = 20000);

private:
    QByteArray readLine(int timeoutMs);
    static QList<SimulatedFrame> framesOf(const QJsonObject& reply);

    QProcess process;
    QString ptyPath;
    QString announcedPortName;
};
