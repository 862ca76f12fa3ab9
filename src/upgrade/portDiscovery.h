#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Which of the maker's boards a search looks for; each kind is recognised by a text in the
// devices' bus-reported descriptions.
enum class DeviceType {
    DevKit = 0,
    Dut = 1,
    ManufacturingTest = 2,
    FitnessTracker = 3,
    InvalidType = 4,
};

// The serial ports of the boards of one kind, as PortProbe lists them. Empty when nothing
// matches or PortProbe is missing (which is reported once and quits the application).
QStringList getTamrelDeviceCOMPorts(DeviceType type);

// Every serial port of the system as Qt lists it, then the simulated boards, which Qt does not
// list; both are reached through the same road once picked.
QStringList systemPortNames();

// The serial port of a PSoC bootloader waiting for firmware, or an empty string.
QString getBootloaderDeviceCOMPort();

// Whether an STM32 bootloader in USB DFU mode is attached, as the STM32 programmer sees it.
bool isBootloaderStDevicePresent();

// The STM32 programmer, relative to the working directory.
QString stm32ProgrammerPath();
// PortProbe, relative to the working directory.
QString portProbePath();
// Tells the user that PortProbe is missing (once) and quits the application.
void reportMissingPortProbe();
// The text that the bus-reported descriptions of a kind of board contain ("DevKit").
QString deviceDescription(DeviceType type);

// The two listings, read the way the searches above read them; for tests.
// PortProbe's output: per matching description line, the port named in the line before it
// (an empty entry when that line names none).
QStringList parsePortProbeOutput(const QByteArray& output, const QString& description);
// The STM32 programmer's "-l" output: whether it reports exactly one device in DFU mode.
bool parseStProgrammerListing(const QByteArray& output);
