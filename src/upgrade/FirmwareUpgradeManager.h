#pragma once

#include "IDfuTool.h"

#include <QObject>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <memory>

namespace Communication {
class Stack;
}

// Runs one firmware upgrade: tells the board to enter its bootloader, lets the outside
// programming program write the image while a modal dialog follows its progress, and reports
// the end. Every failure is told to the user once and ends the application.
class FirmwareUpgradeManager : public QObject, public IDfuTool::ProgressListener
{
    Q_OBJECT

public:
    // Time the board gets to show its bootloader, and the board connection to settle after
    // programming, before the next step.
    static constexpr int bootloaderWaitMs = 3000;
    static constexpr int settleAfterProgrammingMs = 3000;
    // A programmer that has not finished by then is stopped and the upgrade fails.
    static constexpr int defaultProgrammingTimeLimitMs = 10 * 60 * 1000;

    FirmwareUpgradeManager(Communication::Stack* stack, const QString& firmwarePath);
    ~FirmwareUpgradeManager() override;

    void start();
    void updateProgress(uint8_t percent) override;

    void setProgrammingTimeLimit(int milliseconds);

signals:
    // Emitted once, a while after the programmer succeeded.
    void upgradeComplete();

private slots:
    void initDfuTool();
    void parseOutput();
    void dfuProcessCompleted(int exitCode, QProcess::ExitStatus exitStatus);
    void dfuProcessError(QProcess::ProcessError error);
    void programmingTimedOut();

private:
    void parseLine(const QByteArray& bytes);
    // Ends the programming step once, whichever of the process's signals comes first: an empty
    // failure means success.
    void endProgramming(const QString& failure);
    void displayErrorAndQuit(const QString& message);
    void discardProcess();

    std::unique_ptr<IDfuTool> tool;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QProgressDialog> progress;
    Communication::Stack* stack;
    QString firmwarePath;
    QTimer programmingDeadline;
    bool programming = false;
};
