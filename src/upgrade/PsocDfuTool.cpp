/*
 * Builds the PSoC host's command line: the bootloader port is looked up by its bus description,
 * then the port, the program and the image are checked in that order. Only when every check passes
 * are the arguments filled, which is exactly what passedChecks tests.
 */
#include "PsocDfuTool.h"

#include "portDiscovery.h"

PsocDfuTool::PsocDfuTool(const QString& firmwarePath)
    : IDfuTool(firmwarePath, programPath())
{
    // Empty when no port reports the bootloader's description, which the first check then reports.
    port = getBootloaderDeviceCOMPort();
    if (!requireBootloaderPort() || !requireProgramAndImage())
        return;
    // The UART settings below are 115200 baud, 8 data bits, no parity, 1 stop bit.
    arguments = QStringList{QStringLiteral("--program-device"), firmwarePath,
                            QStringLiteral("--hwid"), port,
                            QStringLiteral("--uart-baudrate"), QStringLiteral("115200"),
                            QStringLiteral("--uart-databits"), QStringLiteral("8"),
                            QStringLiteral("--uart-paritytype"), QStringLiteral("None"),
                            QStringLiteral("--uart-stopbits"), QStringLiteral("1")};
}

void PsocDfuTool::processDfutToolOutput(ProgressListener& listener, const QString& line) const
{
    // The host prints lines such as "Programming row 12 of 400": the first number is taken.
    reportProgressMatching(QStringLiteral("(([1-9]?[0-9])|(100))"), listener, line);
}

// Relative to the working directory; initDfuTool resolves it to an absolute path before starting
// the program.
QString PsocDfuTool::programPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("dfu-tool/Psoc-dfu-tool/dfuh-cli.exe");
#else
    return QStringLiteral("dfu-tool/Psoc-dfu-tool/dfuh-cli");
#endif
}
