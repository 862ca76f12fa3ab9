/*
 * Programs a board by running OpenOCD as a child process with the image path and the board
 * configuration from OpenOcdSettings. Its merged output is echoed line by line and watched for
 * finishedMarker, which means success. A timeout, a failed start, a bad path or an exit without
 * the marker go through endWithFailure. The running flag lets only the first outcome of a run
 * report, and each program call and the destructor first call stopRun, which detaches and kills
 * any earlier process.
 */
#include "flash/FlashTool.h"

#include "flash/ImagePathCheck.h"

#include <QFileInfo>

#include <iostream>
#include <stdexcept>
#include <utility>

namespace {

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

FlashTool::FlashTool()
    : FlashTool(OpenOcdSettings::fromSettings())
{
}

FlashTool::FlashTool(OpenOcdSettings settings)
    : settings(std::move(settings))
{
    // Bounds the whole run, from program() to the marker, at runLimitMs.
    timer.setSingleShot(true);
    timer.setInterval(runLimitMs);
    connect(&timer, &QTimer::timeout, this, [this]() { endWithFailure(QStringLiteral("OpenOCD did not finish in time")); });

    successDelay.setSingleShot(true);
    successDelay.setTimerType(Qt::CoarseTimer);
    successDelay.setInterval(successDelayMs);
    // Success reaches the listener only after successDelay; programmingDone(true) has already been
    // emitted in echoAndWatch.
    connect(&successDelay, &QTimer::timeout, this, [this]() {
        if (listener)
            listener->onSuccess(success);
    });
}

FlashTool::~FlashTool()
{
    stopRun();
}

QStringList FlashTool::arguments(const QString& absoluteImagePath) const
{
    // OpenOCD loads the board script, programs the image, resets the target and shuts itself down,
    // so a good run also ends the process.
    return {QStringLiteral("-c"), QStringLiteral("tcl_port disabled"),
            QStringLiteral("-s"), absolute(settings.scripts),
            QStringLiteral("-c"), QStringLiteral("gdb_port 3333"),
            QStringLiteral("-c"), QStringLiteral("telnet_port 4444"),
            QStringLiteral("-f"), absolute(settings.boardConfiguration()),
            QStringLiteral("-c"), QStringLiteral("program ") + tclBracedWord(absoluteImagePath),
            QStringLiteral("-c"), QStringLiteral("reset"),
            QStringLiteral("-c"), QStringLiteral("shutdown")};
}

void FlashTool::program(const std::string& imagePath, ICommandListener<bool>* listener, BoardSupportType boardType)
{
    // Thrown before any state changes, so a run already in progress continues.
    if (boardType != BOARD_PCB_101_MANUFACTURING_TEST)
        throw std::invalid_argument("BoardType not supported");

    // Drops the earlier process and its connections first, so none of its signals reach this run.
    stopRun();
    this->listener = listener;
    success = false;
    running = true;
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process.get(), &QProcess::readyReadStandardOutput, this, &FlashTool::parseProcessOutput);
    connect(process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &FlashTool::processEnded);
    connect(process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            endWithFailure(QStringLiteral("OpenOCD could not be started: ") + process->errorString());
    });
    // The timer runs before the path checks, and endWithFailure stops it on any early failure.
    timer.start();

    const QString image = absolute(QString::fromStdString(imagePath));
    const QString programPath = absolute(settings.program);
    QString problem = imagePathProblem(image);
    if (problem.isEmpty() && !QFileInfo(programPath).isExecutable())
        problem = QStringLiteral("OpenOCD is not at ") + programPath;
    if (!problem.isEmpty()) {
        // Reported from the event loop, as every other outcome: the caller is still in its call.
        QTimer::singleShot(0, process.get(), [this, problem]() { endWithFailure(problem); });
        return;
    }
    process->start(programPath, arguments(image), QIODevice::ReadWrite);
}

void FlashTool::parseProcessOutput()
{
    // Only whole lines: a marker split over two reads still counts.
    while (process->canReadLine())
        echoAndWatch(process->readLine());
}

void FlashTool::echoAndWatch(const QByteArray& line)
{
    std::cout << QString::fromUtf8(line).trimmed().toStdString() << std::endl;
    // After the first marker or a failure, running is false and further lines are only echoed.
    if (!running || !line.contains(finishedMarker))
        return;
    success = true;
    running = false;
    timer.stop();
    emit programmingDone(true);
    // With a listener the success goes there after the delay; without one programmingDone is the
    // only report.
    if (listener)
        successDelay.start();
}

void FlashTool::processEnded()
{
    // Reads the remaining whole lines, then the unterminated tail, so a marker on a last line
    // without a newline still counts.
    parseProcessOutput();
    if (process->bytesAvailable() > 0)
        echoAndWatch(process->readAll());
    // Ending without the marker is a failure, reported with OpenOCD's exit code.
    if (running)
        endWithFailure(QStringLiteral("OpenOCD ended without finishing the programming (exit code %1)").arg(process->exitCode()));
}

void FlashTool::endWithFailure(const QString& reason)
{
    // A timeout, a failed start and an exit can all arrive for one run, but only the first
    // reports.
    if (!running)
        return;
    running = false;
    timer.stop();
    std::cerr << "JTAG programming failed: " << reason.toStdString() << std::endl;
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    // With a listener only onSuccess(false) is sent; programmingDone(false) goes out only when
    // there is none.
    if (listener)
        listener->onSuccess(false);
    else
        emit programmingDone(false);
}

void FlashTool::stopRun()
{
    running = false;
    timer.stop();
    // A pending success delay from the earlier run is cancelled, so it cannot reach the next run's
    // listener.
    successDelay.stop();
    if (!process)
        return;
    // Disconnected before the kill, so its finished and error signals no longer reach processEnded
    // or endWithFailure.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process.reset();
}
