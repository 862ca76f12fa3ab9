#include "usb/DutPortSearch.h"

#include "CommunicationPort.h"
#include "portDiscovery.h"
#include "simulatedPorts.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace MfgTest {

namespace {

// Qt's list first, then the simulated boards, which Qt cannot see.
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

} // namespace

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
