/*
 * Drives one upgrade through timed steps: start sends the upgrade command and shows the modal
 * dialog, and bootloaderWaitMs later initDfuTool picks a tool by the image's extension and runs it
 * as a child process. Each complete output line goes through parseLine to the tool, which calls
 * back updateProgress. The process's finished and errorOccurred signals and the deadline timer all
 * lead to endProgramming, which the programming flag lets act only once. On success
 * upgradeComplete follows settleAfterProgrammingMs later; a failure goes to the
 * installation-problem box.
 */
#include "FirmwareUpgradeManager.h"

#include "CmdNames.h"
#include "CommunicationStack.h"
#include "PsocDfuTool.h"
#include "StDfuTool.h"
#include "installationProblem.h"

#include <QFileInfo>

#include <iostream>

FirmwareUpgradeManager::FirmwareUpgradeManager(Communication::Stack* stack, const QString& firmwarePath)
    : stack(stack)
    , firmwarePath(firmwarePath)
{
    // Single-shot, so the deadline fires at most once per run; initDfuTool starts it, and
    // endProgramming and discardProcess stop it.
    programmingDeadline.setSingleShot(true);
    programmingDeadline.setInterval(defaultProgrammingTimeLimitMs);
    connect(&programmingDeadline, &QTimer::timeout, this, &FirmwareUpgradeManager::programmingTimedOut);
}

FirmwareUpgradeManager::~FirmwareUpgradeManager()
{
    // The process is disconnected and killed before tool is reset, so no late output or finished
    // signal reaches parseLine or endProgramming while members are torn down.
    progress.reset();
    discardProcess();
    tool.reset();
}

void FirmwareUpgradeManager::setProgrammingTimeLimit(int milliseconds)
{
    programmingDeadline.setInterval(milliseconds);
}

void FirmwareUpgradeManager::start()
{
    // The board answers, if at all, from its application firmware on the way out; nothing
    // waits for that reply.
    stack->request(CMD_UPGRADE_FIRMWARE, QByteArray());
    // initDfuTool runs only after this wait, by which time the dialog below is already showing.
    QTimer::singleShot(bootloaderWaitMs, Qt::PreciseTimer, this, &FirmwareUpgradeManager::initDfuTool);

    progress = std::make_unique<QProgressDialog>(QStringLiteral("Flashing new firmware image.."), QString(), 0, 100);
    // With no cancel button and application modality, the user cannot interrupt or bypass the
    // programming from the interface.
    progress->setCancelButton(nullptr);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setValue(0);
    progress->show();
}

void FirmwareUpgradeManager::updateProgress(uint8_t percent)
{
    // Progress arriving before start or after endProgramming hid the dialog is ignored.
    if (progress && progress->isVisible())
        progress->setValue(percent);
}

void FirmwareUpgradeManager::initDfuTool()
{
    // Any earlier process is stopped and disconnected first, so its late signals cannot end this
    // run.
    discardProcess();
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process.get(), &QProcess::readyReadStandardOutput, this, &FirmwareUpgradeManager::parseOutput);
    connect(process.get(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FirmwareUpgradeManager::dfuProcessCompleted);
    connect(process.get(), &QProcess::errorOccurred, this, &FirmwareUpgradeManager::dfuProcessError);

    tool.reset();
    // .cyacd2 selects the PSoC host and .hex the STM32 programmer; any other extension is reported
    // and nothing is started.
    if (firmwarePath.endsWith(QLatin1String(".cyacd2"))) {
        tool = std::make_unique<PsocDfuTool>(firmwarePath);
    } else if (firmwarePath.endsWith(QLatin1String(".hex"))) {
        tool = std::make_unique<StDfuTool>(firmwarePath);
    } else {
        displayErrorAndQuit(QStringLiteral("Firmware file has wrong file extension. Please verify installation"));
        return;
    }
    // A tool that failed its checks has already told the user and requested the quit; programming
    // stays false, so nothing is acted on.
    if (!tool->passedChecks())
        return;

    // Set before start, so a FailedToStart error, whenever it is emitted, passes endProgramming's
    // guard.
    programming = true;
    programmingDeadline.start();
    // Started by absolute path: a bare name would be looked up on PATH, not beside the program.
    process->start(QFileInfo(tool->tool).absoluteFilePath(), tool->arguments, QIODevice::ReadWrite);
}

void FirmwareUpgradeManager::parseOutput()
{
    // A line still being written is read once it is complete (or when the program ends).
    while (process->canReadLine())
        parseLine(process->readLine());
}

void FirmwareUpgradeManager::parseLine(const QByteArray& bytes)
{
    // Text stops at the first zero byte and trailing CR/LF are dropped, so "45%\r\n" becomes
    // "45%", which an end-anchored progress pattern can match.
    const int zero = bytes.indexOf('\0');
    QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    const QString line = QString::fromLocal8Bit(text);
    std::cout << line.toStdString() << std::endl;
    if (tool)
        tool->processDfutToolOutput(*this, line);
}

void FirmwareUpgradeManager::dfuProcessCompleted(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A finish that follows an end already reached (timeout or failed start) is ignored.
    if (!programming)
        return;
    // Buffered output is parsed now because endProgramming resets tool, after which parseLine no
    // longer passes lines on.
    parseOutput();
    const QByteArray unfinishedLine = process->readAllStandardOutput();
    if (!unfinishedLine.isEmpty())
        parseLine(unfinishedLine);

    // A program killed by a signal reports the signal's number as its status.
    if (exitStatus == QProcess::NormalExit && exitCode == 0)
        endProgramming(QString());
    else
        endProgramming(QStringLiteral("Upgrade process failed with status %1").arg(exitCode));
}

void FirmwareUpgradeManager::dfuProcessError(QProcess::ProcessError error)
{
    // Crashes arrive through finished() as well; only a failed start ends nowhere else.
    if (error != QProcess::FailedToStart)
        return;
    endProgramming(QStringLiteral("Upgrade process %1 could not be started: %2")
                       .arg(process->program(), process->errorString()));
}

void FirmwareUpgradeManager::programmingTimedOut()
{
    // Reports the limit in seconds: the default 600000 ms gives "600".
    const QString limitSeconds = QString::number(programmingDeadline.interval() / 1000.0);
    endProgramming(QStringLiteral("Upgrade process did not finish within %1 s and was stopped").arg(limitSeconds));
}

void FirmwareUpgradeManager::endProgramming(const QString& failure)
{
    if (!programming)
        return;
    programming = false;
    programmingDeadline.stop();
    // Only a timeout normally finds the program still running; after finished() it has already
    // stopped.
    if (process->state() != QProcess::NotRunning)
        process->kill();
    tool.reset();
    if (progress) {
        progress->hide();
        // done() also ends the dialog's modal state, not only its visibility.
        progress->done(QDialog::Rejected);
    }
    // Success waits for the board connection to settle before upgradeComplete is emitted.
    if (failure.isEmpty())
        QTimer::singleShot(settleAfterProgrammingMs, Qt::PreciseTimer, this, &FirmwareUpgradeManager::upgradeComplete);
    else
        displayErrorAndQuit(failure);
}

void FirmwareUpgradeManager::displayErrorAndQuit(const QString& message)
{
    // The dialog is hidden before the blocking error box appears.
    if (progress)
        progress->hide();
    reportInstallationProblem(message);
}

void FirmwareUpgradeManager::discardProcess()
{
    if (!process)
        return;
    // A program still running is stopped; its end belongs to no upgrade any more.
    programming = false;
    programmingDeadline.stop();
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        // Waits up to 3000 ms for the kill to take effect before the QProcess object is destroyed.
        process->waitForFinished(3000);
    }
    process.reset();
}
