// Lists the serial ports of USB devices with what each reports about itself, for the program's
// board search: every description line comes right after a line naming its port, so a search
// for a text in the descriptions finds the port on the line before. Real USB devices come from
// sysfs (root overridable by DEVKIT_SYSFS_ROOT), then the announced simulated boards.
//
// The program runs it every few seconds while no board is connected: it is plain C++, without
// Qt, so that a run costs about a millisecond rather than the tens that loading Qt takes.

#include "usbSerialPorts.h"

#include <cstdio>
#include <cstdlib>

namespace {

void printPort(const ListedPort& port)
{
    bool described = false;
    for (const std::string& description : port.descriptions) {
        if (description.empty())
            continue;
        std::printf("%s\n%s\n", port.name.c_str(), description.c_str());
        described = true;
    }
    if (!described)
        std::printf("%s\n", port.name.c_str());
}

} // namespace

int main()
{
    const char* sysfsRoot = std::getenv("DEVKIT_SYSFS_ROOT");
    for (const ListedPort& port : usbSerialPorts(sysfsRoot && *sysfsRoot ? sysfsRoot : "/sys"))
        printPort(port);
    for (const ListedPort& port : announcedPorts())
        printPort(port);
    return 0;
}
