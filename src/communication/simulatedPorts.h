#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Simulated boards live on pseudo-terminals, which neither Qt's port list nor the kernel's USB
// tree shows. A simulator announces itself with one file in the folder named by the environment
// variable DEVKIT_SIMULATED_PORTS: the file is named after the port ("ttySIM0"), its first line
// is the device path, the lines after it are the device's bus-reported description. Port
// listing, PortProbe and the serial line then treat it like a USB board.
struct SimulatedPort {
    QString name;
    QString devicePath;
    QStringList descriptions;
};

QList<SimulatedPort> announcedSimulatedPorts();

// The path to open for a port name: a simulated board's pseudo-terminal, or the name itself
// for a real port, which Qt resolves.
QString serialDeviceLocation(const QString& portName);
