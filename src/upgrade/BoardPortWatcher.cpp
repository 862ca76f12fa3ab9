#include "BoardPortWatcher.h"

#include "simulatedPorts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QThread>

#include <atomic>
#include <optional>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#else
#include <QProcess>
#endif

struct BoardPortWatcher::Listing {
    enum Outcome { Incomplete, Complete, ProgramMissing };

    // Asked for, on the caller's thread.
    QString program;     // PortProbe by absolute path
    QString description; // what a board's description contains
    QStringList present;
    bool systemPortsKnown = false; // Qt's list is taken anew unless the ports are unchanged
    QStringList knownSystemPorts;
    std::atomic<bool> cancelled{false};

    // Answered, on the listing's thread.
    Outcome outcome = Incomplete;
    QStringList systemPorts;
    QStringList boardPorts;

    void run();
};

namespace {

const int sliceMs = 50;

// The serial ports present, told cheaply: the names of the terminal device nodes (no udev, no
// sysfs walk) and the simulated boards' announcements.
QStringList presentSerialPorts()
{
    QStringList present;
#ifdef Q_OS_UNIX
    if (DIR* devices = opendir("/dev")) {
        while (const dirent* entry = readdir(devices))
            if (std::strncmp(entry->d_name, "tty", 3) == 0)
                present << QString::fromLocal8Bit(entry->d_name);
        closedir(devices);
    }
#else
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        present << info.portName();
#endif
    for (const SimulatedPort& simulated : announcedSimulatedPorts())
        present << simulated.name + '=' + simulated.devicePath + '=' + simulated.descriptions.join('|');
    present.sort();
    return present;
}

#ifdef Q_OS_UNIX
bool hasEnded(pid_t child, int& status)
{
    pid_t ended;
    do
        ended = waitpid(child, &status, WNOHANG);
    while (ended < 0 && errno == EINTR);
    return ended != 0;
}

// Runs `program` without arguments and returns its standard output once it has ended normally;
// nothing when it cannot start, fails, outlasts `limitMs` or is cancelled (it is then killed).
// Spawned, not forked: a child that only starts another program need not copy our page tables,
// which costs more than PortProbe's whole run.
std::optional<QByteArray> runProgram(const QString& program, int limitMs, const std::atomic<bool>& cancelled)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(program);
    char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::nullopt;
    }

    QByteArray printed;
    bool ended = false;
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    for (bool open = true; !cancelled && clock.elapsed() < limitMs;) {
        if (!open) {
            if ((ended = hasEnded(child, status)))
                break;
            QThread::msleep(5);
            continue;
        }
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, sliceMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count > 0)
            printed.append(buffer, int(count));
        else if (count == 0 || errno != EINTR)
            open = false; // the program closed its output: it is ending
    }
    close(output[0]);
    if (!ended) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return printed;
}
#else
const int killWaitMs = 1000;

std::optional<QByteArray> runProgram(const QString& program, int limitMs, const std::atomic<bool>& cancelled)
{
    QProcess process;
    process.start(program, QStringList{}, QIODevice::ReadOnly);
    if (!process.waitForStarted(limitMs))
        return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(sliceMs)) {
        if (cancelled || clock.elapsed() >= limitMs || process.state() == QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(killWaitMs);
            return std::nullopt;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.readAllStandardOutput();
}
#endif

} // namespace

void BoardPortWatcher::Listing::run()
{
    if (!QFileInfo::exists(program)) {
        outcome = ProgramMissing;
        return;
    }
    systemPorts = systemPortsKnown ? knownSystemPorts : systemPortNames();
    const std::optional<QByteArray> output = runProgram(program, listingLimitMs, cancelled);
    if (!output)
        return;
    const QStringList boards = parsePortProbeOutput(*output, description);
    for (const QString& name : systemPorts)
        if (boards.contains(name, Qt::CaseSensitive))
            boardPorts << name;
    outcome = Complete;
}

BoardPortWatcher::BoardPortWatcher(DeviceType type, QObject* parent)
    : QObject(parent)
    , description(deviceDescription(type))
{
}

BoardPortWatcher::~BoardPortWatcher()
{
    // The listing notices within one slice of its wait and kills PortProbe.
    if (thread) {
        inFlight->cancelled = true;
        thread->wait();
        delete thread;
    }
}

void BoardPortWatcher::refresh()
{
    if (thread)
        return; // its end looks again
    const QStringList present = presentSerialPorts();
    const bool changed = !answered || present != answeredPresent;
    if (changed || answerAge.hasExpired(answerLifetimeMs))
        start(present);
}

void BoardPortWatcher::discard()
{
    if (inFlight)
        inFlight->cancelled = true;
}

void BoardPortWatcher::start(const QStringList& present)
{
    inFlight = std::make_shared<Listing>();
    inFlight->program = QDir::current().absoluteFilePath(portProbePath());
    inFlight->description = description;
    inFlight->present = present;
    inFlight->systemPortsKnown = answered && present == answeredPresent;
    inFlight->knownSystemPorts = answeredSystemPorts;
    thread = QThread::create([listing = inFlight] { listing->run(); });
    connect(thread, &QThread::finished, this, &BoardPortWatcher::listingFinished);
    thread->start(QThread::LowPriority);
}

void BoardPortWatcher::listingFinished()
{
    thread->wait();
    delete thread;
    thread = nullptr;
    const std::shared_ptr<Listing> listing = std::move(inFlight);
    if (listing->cancelled)
        return;

    if (listing->outcome == Listing::ProgramMissing) {
        reportMissingPortProbe();
        return;
    }
    if (listing->outcome == Listing::Complete) {
        answered = true;
        answeredPresent = listing->present;
        answeredSystemPorts = listing->systemPorts;
        answerAge.start();
        emit boardPortsListed(listing->boardPorts);
    }
    // A port that came or went while PortProbe ran may or may not be in its answer: ask again.
    if (presentSerialPorts() != listing->present)
        refresh();
}
