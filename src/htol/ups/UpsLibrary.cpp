/*
 * Defines the display texts of UPS states and the base of the UPS clients. Polling runs on a timer
 * whose timeout calls update, which asks the subclass for state and remaining time and emits both.
 * upsCommand runs a tool synchronously and splits its standard output into lines. Until a subclass
 * sets ready, polling, naming and commands are refused.
 */
#include "ups/UpsLibrary.h"

#include <QDebug>
#include <QProcess>

const QString UpsLibraryInformationUnknown = QStringLiteral("Unknown");
const QString UpsLibraryStateOnline = QStringLiteral("On Line");
const QString UpsLibraryStateOnlineCharging = QStringLiteral("On Line - Charging");
const QString UpsLibraryStateOnBattery = QStringLiteral("On Battery");
const QString UpsLibraryStateOnBatteryDischarging = QStringLiteral("On Batt - Discharging");
const QString UpsLibraryStateLowBattery = QStringLiteral("LOW BATTERY");
const QString UpsLibraryStateCommunicationLost = QStringLiteral("Comm Lost");
// State, brand and model share one "Unknown" text, so a comparison with any of them matches all
// three.
const QString UpsLibraryStateUnknown = UpsLibraryInformationUnknown;
const QString UpsLibraryBrandUnknown = UpsLibraryInformationUnknown;
const QString UpsLibraryModelUnknown = UpsLibraryInformationUnknown;

namespace {

constexpr int startTimeoutMs = 30000;
constexpr int finishTimeoutMs = 5000;
constexpr int msPerSecond = 1000;

// Splits on '\n', cuts each piece at its first NUL, drops empty pieces and cuts at a '\r'; e.g.
// "ups1\r\n\nups2\0x" gives "ups1" and "ups2".
QStringList outputLines(const QByteArray& output)
{
    QStringList lines;
    for (const QByteArray& piece : output.split('\n')) {
        const int nul = piece.indexOf('\0');
        QString line = QString::fromUtf8(nul < 0 ? piece : piece.left(nul));
        if (line.isEmpty())
            continue;
        const int carriageReturn = line.indexOf(QLatin1Char('\r'));
        if (carriageReturn > 0)
            line.truncate(carriageReturn);
        lines << line;
    }
    return lines;
}

} // namespace

upsLibrary::upsLibrary(QObject* parent)
    : QObject(parent)
    , pollTimer(new QTimer(this))
{
    connect(pollTimer, &QTimer::timeout, this, &upsLibrary::update);
}

upsLibrary::~upsLibrary()
{
    ready = false;
    upsName.clear();
    pollTimer->stop();
}

bool upsLibrary::setUpsId(const QString& name)
{
    if (!ready || name.isEmpty() || name.startsWith(QLatin1Char('-')))
        return false;
    upsName = name;
    return true;
}

bool upsLibrary::startMonitoring(uint16_t seconds)
{
    if (!ready || !pollTimer)
        return false;
    // At most 65535 s, i.e. 65,535,000 ms, which fits in int.
    const int period = seconds * msPerSecond;
    // The same period already running is left alone, keeping its phase and sending no extra
    // update.
    if (pollTimer->isActive() && pollTimer->interval() == period)
        return true;
    pollTimer->stop();
    if (period == 0)
        return true;
    // One reading is emitted at once so the display does not wait a whole period for its first
    // value.
    update();
    pollTimer->setInterval(period);
    pollTimer->start();
    return true;
}

void upsLibrary::update()
{
    if (!ready)
        return;
    emit sigUpdateStatus(getStatus());
    emit sigUpdateRemainingTime(getRemainingTime());
}

QStringList upsLibrary::upsCommand(const QString& folder, const QString& program, const QStringList& arguments)
{
    if (!ready || program.isEmpty())
        return {};
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments, QIODevice::ReadWrite);
    // Closing the input at once keeps the tool from waiting on standard input.
    tool.closeWriteChannel();
    QByteArray output;
    // Up to 30 s to start, then 5 s to finish; output is read only from a tool that finished in
    // time.
    if (tool.waitForStarted(startTimeoutMs) && tool.waitForFinished(finishTimeoutMs))
        output = tool.readAllStandardOutput();
    if (output.isEmpty())
        qDebug().noquote() << "Error reported by upsCommand : " + QString::fromLocal8Bit(tool.readAllStandardError());
    // A tool still running after the timeouts is killed and waited for before the QProcess goes
    // out of scope.
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(finishTimeoutMs);
    }
    return outputLines(output);
}
