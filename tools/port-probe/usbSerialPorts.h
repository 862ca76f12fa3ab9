#pragma once

#include <string>
#include <vector>

struct ListedPort {
    std::string name;
    std::vector<std::string> descriptions;
};

// The kernel's serial ports that sit on a USB interface (ttyACM*, ttyUSB*), by name, each with
// the strings the device reports on the bus, trimmed: the interface's, then the device's product
// and manufacturer (empty when the device reports none). `sysfsRoot` is normally "/sys".
std::vector<ListedPort> usbSerialPorts(const std::string& sysfsRoot);

// The simulated boards announced in the folder named by DEVKIT_SIMULATED_PORTS (one file per
// port, named after it: the device path on its first line, a description per line after it,
// trimmed), in name order. Hidden files (drafts) and announcements of a vanished device are skipped.
std::vector<ListedPort> announcedPorts();
