/*
 * Lists the simulated boards announced as files and maps a port name to the path to open. Both
 * functions read the announcement folder afresh on each call, so a simulator started or stopped
 * later is seen at the next listing or open.
 */
#include "simulatedPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString announcementFolder()
{
    return QString::fromLocal8Bit(qgetenv("DEVKIT_SIMULATED_PORTS"));
}

bool readAnnouncement(const QFileInfo& file, SimulatedPort& port)
{
    QFile announcement(file.absoluteFilePath());
    if (!announcement.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines = QString::fromUtf8(announcement.readAll()).split('\n', Qt::SkipEmptyParts);
    // A file that holds no lines, or whose first line names a path that does not exist, is
    // skipped, so an announcement left behind by a stopped simulator lists nothing.
    if (lines.isEmpty() || !QFileInfo::exists(lines.first().trimmed()))
        return false;
    port.name = file.fileName();
    port.devicePath = lines.takeFirst().trimmed();
    port.descriptions = lines;
    return true;
}

} // namespace

QList<SimulatedPort> announcedSimulatedPorts()
{
    QList<SimulatedPort> ports;
    const QString folder = announcementFolder();
    if (folder.isEmpty())
        return ports;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        SimulatedPort port;
        if (readAnnouncement(file, port))
            ports.append(port);
    }
    return ports;
}

QString serialDeviceLocation(const QString& portName)
{
    for (const SimulatedPort& port : announcedSimulatedPorts())
        if (port.name == portName)
            return port.devicePath;
    // A name that matches no announcement file name exactly goes back unchanged.
    return portName;
}
