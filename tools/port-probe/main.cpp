// Lists the serial ports of USB devices with what each reports about itself, for the program's
// board search: every description line comes right after a line naming its port, so a search
// for a text in the descriptions finds the port on the line before. Real USB devices come from
// sysfs (root overridable by DEVKIT_SYSFS_ROOT), then the announced simulated boards.

#include "simulatedPorts.h"
#include "usbSerialPorts.h"

#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

void printPort(QTextStream& out, const QString& name, const QStringList& descriptions)
{
    bool described = false;
    for (const QString& description : descriptions) {
        if (description.trimmed().isEmpty())
            continue;
        out << name << '\n' << description.trimmed() << '\n';
        described = true;
    }
    if (!described)
        out << name << '\n';
}

} // namespace

int main()
{
    QString sysfsRoot = qEnvironmentVariable("DEVKIT_SYSFS_ROOT");
    if (sysfsRoot.isEmpty())
        sysfsRoot = QStringLiteral("/sys");

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    for (const ListedPort& port : usbSerialPorts(sysfsRoot))
        printPort(out, port.name, port.descriptions);
    for (const SimulatedPort& port : announcedSimulatedPorts())
        printPort(out, port.name, port.descriptions);
    return 0;
}
