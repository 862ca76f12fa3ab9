/*
 * Starts the Python board simulator as a child process and talks to it in JSON lines. Each command
 * is written compactly, ending in a newline, on stdin, and the next stdout line is taken as its
 * reply. The constructor reads the first line, which must be a ready event carrying the
 * pseudo-terminal path and the announced port name; an empty path marks the board unusable. The
 * typed helpers build command objects for ok(), and the frame queries decode the recorded frames
 * from hex. readLine turns the Qt event loop while it waits, so the code under test keeps running
 * during every exchange.
 */
#include "SimulatedBoard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

SimulatedBoard::SimulatedBoard(const QStringList& options)
{
    process.setReadChannel(QProcess::StandardOutput);
    // The simulator's diagnostics belong in the test's own output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The chips' registers and defaults come from the program's own model, written at build time.
    const QStringList arguments{QStringLiteral(BOARD_SIMULATOR_SCRIPT), QStringLiteral("--chip-model"),
                                QStringLiteral(BOARD_CHIP_MODEL_FILE)};
    // Extra options go after the fixed model arguments, so each test can change the board type,
    // the versions or the firmware flavour.
    process.start(QStringLiteral("/usr/bin/python3"), arguments + options);
    if (!process.waitForStarted(5000)) {
        qWarning("board simulator did not start: %s", qPrintable(process.errorString()));
        return;
    }
    // Allows up to ten seconds for the ready line; a timeout or a line that is not JSON gives an
    // empty object and so the warning branch.
    const QJsonObject ready = QJsonDocument::fromJson(readLine(10000)).object();
    if (ready.value("event").toString() == QLatin1String("ready")) {
        ptyPath = ready.value("pty").toString();
        announcedPortName = ready.value("port_name").toString();
    }
    else
        qWarning("board simulator did not announce its port");
}

SimulatedBoard::~SimulatedBoard()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A quit command is tried first so the simulator can clean up after itself; it is killed only
    // if it has not finished within three seconds.
    process.write("{\"op\":\"quit\"}\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        // Killed, it could not remove its line's name, a link in a folder of its own.
        const QDir nameFolder = QFileInfo(ptyPath).absoluteDir();
        // The empty-path check keeps an unannounced board from removing anything, and the name
        // prefix limits removal to the simulator's own line folder.
        if (!ptyPath.isEmpty() && nameFolder.dirName().startsWith(QLatin1String("board-line-")))
            QDir(nameFolder).removeRecursively();
    }
}

QByteArray SimulatedBoard::readLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Loops until a whole line is buffered; it returns empty on the deadline or once the process
    // has exited, and callers treat that as no answer.
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return QByteArray();
        // Events are processed between short waits so the program's serial port and timers keep
        // being served while the test waits on the simulator.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForReadyRead(5);
    }
    return process.readLine().trimmed();
}

QJsonObject SimulatedBoard::control(QJsonObject command, int timeoutMs)
{
    if (process.state() != QProcess::Running)
        return {{"ok", false}, {"error", "simulator not running"}};
    // Replies are paired with commands purely by order: one command written, then one line read
    // back.
    process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    const QByteArray line = readLine(timeoutMs);
    if (line.isEmpty())
        return {{"ok", false}, {"error", "no answer from simulator"}};
    return QJsonDocument::fromJson(line).object();
}

bool SimulatedBoard::setReply(int command, int status, const QByteArray& payload)
{
    // Payloads travel as hex text inside the JSON; for example, bytes 01 02 become "0102".
    return ok({{"op", "reply"}, {"command", command}, {"status", status}, {"payload", QString(payload.toHex())}});
}

bool SimulatedBoard::setSilent(int command)
{
    return ok({{"op", "reply"}, {"command", command}, {"silent", true}});
}

bool SimulatedBoard::holdReplies(int afterCommand)
{
    QJsonObject request{{"op", "hold"}};
    if (afterCommand >= 0)
        request.insert("after", afterCommand);
    return ok(request);
}

bool SimulatedBoard::releaseReplies()
{
    return ok({{"op", "release"}});
}

bool SimulatedBoard::sendEvent(int command, const QByteArray& payload, int seq)
{
    QJsonObject event{{"op", "event"}, {"command", command}, {"payload", QString(payload.toHex())}};
    if (seq >= 0)
        event.insert("seq", seq);
    return ok(event);
}

bool SimulatedBoard::fault(const QString& kind, int count)
{
    QJsonObject command{{"op", "fault"}, {"kind", kind}};
    if (count > 0)
        command.insert("count", count);
    return ok(command);
}

bool SimulatedBoard::hangUp()
{
    return ok({{"op", "hangup"}});
}

bool SimulatedBoard::writeRaw(const QByteArray& bytes)
{
    return ok({{"op", "raw"}, {"hex", QString(bytes.toHex())}});
}

bool SimulatedBoard::clearFrames()
{
    return ok({{"op", "clear"}});
}

QList<SimulatedFrame> SimulatedBoard::frames()
{
    return framesOf(control({{"op", "frames"}}));
}

QList<SimulatedFrame> SimulatedBoard::waitFrames(int count, int timeoutMs)
{
    // The simulator takes seconds, so 5000 ms becomes 5.0; the local read gets five seconds more
    // so that the simulator's own reply arrives before the local wait gives up.
    const double seconds = timeoutMs / 1000.0;
    return framesOf(control({{"op", "wait_frames"}, {"count", count}, {"timeout", seconds}}, timeoutMs + 5000));
}

QList<SimulatedFrame> SimulatedBoard::waitQuiet(int quietMs, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QList<SimulatedFrame> seen = frames();
    // Quiet means two snapshots taken quietMs apart hold the same number of frames; with the
    // defaults the frames are polled every 300 ms for up to 20 s.
    while (!deadline.hasExpired()) {
        QTest::qWait(quietMs);
        QList<SimulatedFrame> now = frames();
        if (now.size() == seen.size())
            return now;
        seen = std::move(now);
    }
    return {};
}

QList<SimulatedFrame> SimulatedBoard::framesOf(const QJsonObject& reply)
{
    QList<SimulatedFrame> result;
    // Missing fields read as 0, and a reply without a frames array, such as a failed control()
    // reply, gives an empty list.
    for (const QJsonValue& value : reply.value("frames").toArray()) {
        const QJsonObject frame = value.toObject();
        result.append({frame.value("seq").toInt(), frame.value("flags").toInt(), frame.value("command").toInt(),
                       QByteArray::fromHex(frame.value("payload").toString().toLatin1())});
    }
    return result;
}
