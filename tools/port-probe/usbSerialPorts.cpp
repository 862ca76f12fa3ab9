#include "usbSerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString readAttribute(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool isUsbInterface(const QString& folder)
{
    return readAttribute(folder, QStringLiteral("uevent"))
        .split('\n')
        .contains(QStringLiteral("DEVTYPE=usb_interface"));
}

// A CDC ACM port's device is the USB interface itself; a USB-serial converter's port
// (ttyUSB*) is a child of the interface.
QString usbInterfaceOf(const QString& device)
{
    if (device.isEmpty())
        return QString();
    if (isUsbInterface(device))
        return device;
    const QString parent = QFileInfo(device).path();
    return isUsbInterface(parent) ? parent : QString();
}

QStringList descriptionsOf(const QString& interfaceFolder)
{
    const QString usbDevice = QFileInfo(interfaceFolder).path();
    return {readAttribute(interfaceFolder, QStringLiteral("interface")),
            readAttribute(usbDevice, QStringLiteral("product")),
            readAttribute(usbDevice, QStringLiteral("manufacturer"))};
}

} // namespace

QList<ListedPort> usbSerialPorts(const QString& sysfsRoot)
{
    QList<ListedPort> ports;
    const QDir ttyClass(QDir(sysfsRoot).filePath(QStringLiteral("class/tty")));
    const QStringList names = ttyClass.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString device = QFileInfo(ttyClass.filePath(name + QStringLiteral("/device"))).canonicalFilePath();
        const QString interfaceFolder = usbInterfaceOf(device);
        if (!interfaceFolder.isEmpty())
            ports.append({name, descriptionsOf(interfaceFolder)});
    }
    return ports;
}
