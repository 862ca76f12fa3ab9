/*
 * Returns the first system port name, in listing order, that the device listing holds
 * (case-sensitive) and that differs from the tester's port name; otherwise empty.
 */
#include "usb/DutPortSearch.h"

#include "CommunicationPort.h"
#include "portDiscovery.h"

#include <QStringList>

namespace MfgTest {

std::string findDutPortName(const Communication::Port& testerPort)
{
    const QStringList dutNames = getTamrelDeviceCOMPorts(DeviceType::Dut);
    const QString testerName = testerPort.name();
    for (const QString& name : systemPortNames())
        if (dutNames.contains(name, Qt::CaseSensitive) && name != testerName)
            return name.toStdString();
    return {};
}

} // namespace MfgTest
