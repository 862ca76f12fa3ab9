/*
 * Finds serial ports for the port probe from two sources: sysfs tty entries whose device link
 * resolves to a USB interface, and announcement files in the folder named by
 * DEVKIT_SIMULATED_PORTS. Both sources are listed through sortedEntries, so ports come out in
 * filename order. Listing or reading errors never throw: they end a listing early, make a read
 * come back empty, or drop the entry.
 */
#include "usbSerialPorts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& text)
{
    const char* const blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // The length runs from the first to the last non-blank character, so "  ab \n" gives first 2,
    // last 3, length 2, which is "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // Dropping a trailing carriage return lets files with CRLF line endings compare equal to
        // exact strings such as the uevent line below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

std::string readAttribute(const fs::path& folder, const char* name)
{
    return trimmed(readFile(folder / name));
}

bool isUsbInterface(const fs::path& folder)
{
    const std::vector<std::string> uevent = lines(readAttribute(folder, "uevent"));
    // Only an exact whole line counts; because lines are not trimmed, a line with extra spaces
    // does not match.
    return std::find(uevent.begin(), uevent.end(), "DEVTYPE=usb_interface") != uevent.end();
}

// A CDC ACM port's device is the USB interface itself; a USB-serial converter's port
// (ttyUSB*) is a child of the interface.
fs::path usbInterfaceOf(const fs::path& device)
{
    if (device.empty())
        return fs::path();
    if (isUsbInterface(device))
        return device;
    // For a ttyUSB port the device is a child of the interface, so the interface is checked one
    // level up.
    const fs::path parent = device.parent_path();
    return isUsbInterface(parent) ? parent : fs::path();
}

std::vector<std::string> descriptionsOf(const fs::path& interfaceFolder)
{
    // The interface folder's parent is the USB device, which holds the product and manufacturer
    // attributes.
    const fs::path usbDevice = interfaceFolder.parent_path();
    return {readAttribute(interfaceFolder, "interface"), readAttribute(usbDevice, "product"),
            readAttribute(usbDevice, "manufacturer")};
}

// The entries of a folder, by name, that `keep` accepts.
template<typename Keep>
std::vector<fs::directory_entry> sortedEntries(const fs::path& folder, Keep keep)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // An error ends the loop but keeps the entries collected so far, so a missing folder yields an
    // empty list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (keep(*it))
            entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

} // namespace

std::vector<ListedPort> usbSerialPorts(const std::string& sysfsRoot)
{
    std::vector<ListedPort> ports;
    const fs::path ttyClass = fs::path(sysfsRoot) / "class" / "tty";
    const auto isFolder = [](const fs::directory_entry& entry) {
        std::error_code error;
        return entry.is_directory(error);
    };
    for (const fs::directory_entry& tty : sortedEntries(ttyClass, isFolder)) {
        // Most terminals are virtual and have no device at all: one look, not a path resolution.
        std::error_code error;
        if (!fs::is_symlink(tty.path() / "device", error))
            continue;
        const fs::path device = fs::canonical(tty.path() / "device", error);
        // If the link cannot be resolved, the empty path makes usbInterfaceOf return empty, and
        // the port is skipped.
        const fs::path interfaceFolder = usbInterfaceOf(error ? fs::path() : device);
        if (!interfaceFolder.empty())
            ports.push_back({tty.path().filename().string(), descriptionsOf(interfaceFolder)});
    }
    return ports;
}

std::vector<ListedPort> announcedPorts()
{
    std::vector<ListedPort> ports;
    const char* folder = std::getenv("DEVKIT_SIMULATED_PORTS");
    if (!folder || !*folder)
        return ports;
    const auto isAnnouncement = [](const fs::directory_entry& entry) {
        std::error_code error;
        return entry.is_regular_file(error) && entry.path().filename().string().front() != '.';
    };
    for (const fs::directory_entry& file : sortedEntries(folder, isAnnouncement)) {
        std::vector<std::string> content = lines(readFile(file.path()));
        // Only lines that are exactly empty are removed here, so the first remaining line is taken
        // as the device path even if blank lines come before it.
        content.erase(std::remove(content.begin(), content.end(), std::string()), content.end());
        std::error_code error;
        // The error_code overload reports false instead of throwing, so an unreadable path counts
        // as a vanished device.
        if (content.empty() || !fs::exists(trimmed(content.front()), error))
            continue;
        ListedPort port{file.path().filename().string(), {}};
        for (auto line = content.begin() + 1; line != content.end(); ++line)
            port.descriptions.push_back(trimmed(*line));
        ports.push_back(port);
    }
    return ports;
}
