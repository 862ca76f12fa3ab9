#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ListedPort {
    QString name;
    QStringList descriptions;
};

// The kernel's serial ports that sit on a USB interface (ttyACM*, ttyUSB*), by name, each with
// the strings the device reports on the bus: the interface's, then the device's product and
// manufacturer (empty when the device reports none). `sysfsRoot` is normally "/sys".
QList<ListedPort> usbSerialPorts(const QString& sysfsRoot);
