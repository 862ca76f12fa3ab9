#include "portDiscovery.h"

#include "installationProblem.h"
#include "simulatedPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace {

#ifdef Q_OS_WIN
const char* const portProbeProgram = "PortProbe.exe";
const char* const stProgrammerProgram = "dfu-tool/ST-dfu-tool/bin/STM32_Programmer_CLI.exe";
const char* const portNamePattern = "COM[0-9]{1,3}";
#else
const char* const portProbeProgram = "PortProbe";
const char* const stProgrammerProgram = "dfu-tool/ST-dfu-tool/bin/STM32_Programmer_CLI";
// Simulated boards announce themselves as ttySIM<N>.
const char* const portNamePattern = "tty(ACM|USB|SIM)[0-9]{1,3}";
#endif

const char* const bootloaderDescription = "DFU USB CDC Transport";
const char* const stDeviceAbsent = "No STM32 device in DFU mode connected";
const char* const stDevicePresent = "Total number of available STM32 device in DFU mode: 1";

// The port list refreshes every second on the GUI thread; a listing must not hold it longer.
// The wait counts from the program's start: starting it is the system's part, not the listing's.
const int listingWaitMs = 250;
const int startWaitMs = 5000;
const int killWaitMs = 1000;

bool programIsInstalled(const QString& relativePath)
{
    return QFileInfo::exists(QDir::current().absoluteFilePath(relativePath));
}

// Runs a listing program from the working directory and returns what it printed within the
// wait. One that takes longer is killed, so nothing is left running behind the caller.
QByteArray runListingProgram(const QString& relativePath, const QStringList& arguments)
{
    QProcess process;
    // By absolute path: a bare name would be looked up on PATH, not in the working directory.
    process.start(QDir::current().absoluteFilePath(relativePath), arguments, QIODevice::ReadWrite);
    const bool finished = process.waitForStarted(startWaitMs) && process.waitForFinished(listingWaitMs);
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(killWaitMs);
    }
    return process.readAllStandardOutput();
}

// Each line runs up to and including its newline; its text ends at the first zero byte.
QStringList outputLines(const QByteArray& output)
{
    QStringList lines;
    int start = 0;
    while (start < output.size()) {
        int end = output.indexOf('\n', start);
        end = end < 0 ? output.size() : end + 1;
        QByteArray line = output.mid(start, end - start);
        const int zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        lines << QString::fromUtf8(line);
        start = end;
    }
    return lines;
}

} // namespace

QString deviceDescription(DeviceType type)
{
    switch (type) {
    case DeviceType::DevKit:
        return QStringLiteral("DevKit");
    case DeviceType::Dut:
        return QStringLiteral("DUT");
    case DeviceType::ManufacturingTest:
        return QStringLiteral("Mfg_Test");
    case DeviceType::FitnessTracker:
        return QStringLiteral("Fitness_Tracker");
    case DeviceType::InvalidType:
        return QStringLiteral("Invalid Type");
    }
    return QString();
}

QString portProbePath()
{
    return QString::fromLatin1(portProbeProgram);
}

void reportMissingPortProbe()
{
    reportInstallationProblem(QStringLiteral("%1 not found. Please verify installation.").arg(portProbePath()));
}

namespace {

QStringList getDeviceByBusReportedDescription(const std::string& description)
{
    if (!programIsInstalled(portProbePath())) {
        reportMissingPortProbe();
        return {};
    }
    return parsePortProbeOutput(runListingProgram(portProbePath(), {}), QString::fromStdString(description));
}

} // namespace

QStringList parsePortProbeOutput(const QByteArray& output, const QString& description)
{
    static const QRegularExpression portName(QString::fromLatin1(portNamePattern));
    QStringList result;
    QString previous;
    for (const QString& line : outputLines(output)) {
        if (line.contains(description, Qt::CaseSensitive))
            result << portName.match(previous).captured(0);
        else
            previous = line;
    }
    return result;
}

bool parseStProgrammerListing(const QByteArray& output)
{
    for (const QString& line : outputLines(output)) {
        if (line.contains(QLatin1String(stDeviceAbsent)))
            return false;
        if (line.contains(QLatin1String(stDevicePresent)))
            return true;
    }
    return false;
}

QStringList getTamrelDeviceCOMPorts(DeviceType type)
{
    return getDeviceByBusReportedDescription(deviceDescription(type).toStdString());
}

QString getBootloaderDeviceCOMPort()
{
    const QStringList ports = getDeviceByBusReportedDescription(bootloaderDescription);
    return ports.isEmpty() ? QString() : ports.first();
}

QString stm32ProgrammerPath()
{
    return QString::fromLatin1(stProgrammerProgram);
}

bool isBootloaderStDevicePresent()
{
    const QString program = stm32ProgrammerPath();
    if (!programIsInstalled(program)) {
        reportInstallationProblem(program + QStringLiteral(" was not found. Please verify installation."));
        return false;
    }
    return parseStProgrammerListing(runListingProgram(program, {QStringLiteral("-l")}));
}

QStringList systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    for (const SimulatedPort& simulated : announcedSimulatedPorts())
        if (!names.contains(simulated.name))
            names << simulated.name;
    return names;
}
