/*
 * Implements the client on upsc: localizeTools checks that the executable exists and sets ready.
 * Each query runs upsc once with "name@server" and one variable name and accepts the answer only
 * when it is exactly one line. Empty answers become the unknown texts, communication lost, or -1.
 * getDefinedUps runs "upsc -l" with the server.
 */
#include "ups/UpsLibraryNut.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

const QString upsClientToolName = QStringLiteral("upsc");
const QString defaultNUTPath = QStringLiteral("/usr");
const QString upsServerSetting = QStringLiteral("Ups/server");
const QString defaultUpsServer = QStringLiteral("localhost");

const QString APCBrandLongName = QStringLiteral("American Power Conversion");
const QString APCBrandShortName = QStringLiteral("APC");

const QString UpsLibraryNutStatusOnLine = QStringLiteral("OL");
const QString UpsLibraryNutStatusOnLineCharging = QStringLiteral("OL CHRG");
const QString UpsLibraryNutStatusOnBattery = QStringLiteral("OB");
const QString UpsLibraryNutStatusOnBatteryDischarging = QStringLiteral("OB DISCHRG");
const QString UpsLibraryNutStatusLowBattery = QStringLiteral("LB");

const QStringList upsCommandGetDefinedUPSArgs{QStringLiteral("-l")};
const QString upsCommandGetBrandArgs = QStringLiteral("ups.mfr");
const QString upsCommandGetModelArgs = QStringLiteral("ups.model");
const QString upsCommandGetStatusArgs = QStringLiteral("ups.status");
const QString upsCommandGetBatteryRuntimeSecondsArgs = QStringLiteral("battery.runtime");

// Four statuses must match exactly; any other status containing "LB" is low battery, e.g. "OB
// DISCHRG LB" or "OL CHRG LB", and the rest, e.g. "OL BOOST", is unknown.
EnumUpsState stateOf(const QString& status)
{
    if (status == UpsLibraryNutStatusOnLine)
        return UpsStateOnline;
    if (status == UpsLibraryNutStatusOnLineCharging)
        return UpsStateOnlineCharging;
    if (status == UpsLibraryNutStatusOnBattery)
        return UpsStateOnBattery;
    if (status == UpsLibraryNutStatusOnBatteryDischarging)
        return UpsStateOnBatteryDischarging;
    if (status.contains(UpsLibraryNutStatusLowBattery))
        return UpsStateLowBattery;
    return UpsStateUnknown;
}

// NUT reports the run time as a decimal number, often with a fraction ("1800.00").
int32_t secondsOf(const QString& text)
{
    // Fractions are truncated toward zero ("1800.75" gives 1800), text that is not a finite number
    // gives 0, and values outside int32_t are clamped to its limits.
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return 0;
    if (seconds >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (seconds <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

} // namespace

upsLibraryNUT::upsLibraryNUT(QObject* parent)
    : upsLibrary(parent)
    , server(serverAddress())
{
    // In the constructor body this resolves to upsLibraryNUT::localizeTools; without upsc in
    // /usr/bin the client stays not ready.
    localizeTools(defaultNUTPath + QStringLiteral("/bin"));
}

QString upsLibraryNUT::serverAddress()
{
    return QSettings().value(upsServerSetting, defaultUpsServer).toString();
}

bool upsLibraryNUT::localizeTools(const QString& folder)
{
    // Cleared first so that a failed relocation leaves the client not ready instead of using the
    // previous folder.
    ready = false;
    toolsFolder.clear();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()
        || !QFileInfo(QDir(folder).filePath(upsClientToolName)).isExecutable())
        return false;
    toolsFolder = folder;
    ready = true;
    return true;
}

QStringList upsLibraryNUT::getDefinedUps()
{
    if (!ready)
        return {};
    // The full path does not depend on the search path; the working directory is the tools folder.
    return upsCommand(toolsFolder, QDir(toolsFolder).filePath(upsClientToolName),
                      upsCommandGetDefinedUPSArgs + QStringList(server));
}

QString upsLibraryNUT::variable(const QString& name)
{
    if (!ready || upsName.isEmpty())
        return QString();
    const QStringList lines = upsCommand(toolsFolder, QDir(toolsFolder).filePath(upsClientToolName),
                                         {upsName + QLatin1Char('@') + server, name});
    // No line or several lines both give an empty result, which the callers turn into their
    // unknown values.
    return lines.size() == 1 ? lines.first() : QString();
}

QString upsLibraryNUT::getBrand()
{
    const QString brand = variable(upsCommandGetBrandArgs);
    if (brand.isEmpty())
        return UpsLibraryBrandUnknown;
    // Any maker text containing the long name is shown by the short one.
    return brand.contains(APCBrandLongName) ? APCBrandShortName : brand;
}

QString upsLibraryNUT::getModel()
{
    const QString model = variable(upsCommandGetModelArgs);
    return model.isEmpty() ? UpsLibraryModelUnknown : model;
}

EnumUpsState upsLibraryNUT::getStatus()
{
    const QString status = variable(upsCommandGetStatusArgs);
    // No answer reads as lost communication, which updateUpsStatus does not count as a battery
    // change.
    return status.isEmpty() ? UpsStateCommunicationLost : stateOf(status);
}

int32_t upsLibraryNUT::getRemainingTime()
{
    const QString runtime = variable(upsCommandGetBatteryRuntimeSecondsArgs);
    // -1 means no answer; an answer that is not a number gives 0 through secondsOf.
    return runtime.isEmpty() ? -1 : secondsOf(runtime);
}
