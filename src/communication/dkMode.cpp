/*
 * Keeps the board's current mode and its supported list, built from a bit mask, and cycles through
 * that list.
 */
#include "dkMode.h"

#include <algorithm>

DkMode::DkMode()
    : DkMode(Haptic, Haptic)
{
}

DkMode::DkMode(ApplicationMode current, unsigned short supportedMask)
    : currentMode(current)
    , modeNames{{Haptic, "Haptic"}, {Audio, "Audio"}, {Storage, "Storage"}, {Other, "Other"}}
{
    setSupportedModes(supportedMask);
}

void DkMode::setSupportedModes(unsigned short mask)
{
    supportedModes.clear();
    // The map walks its keys in ascending order, so the list comes out sorted and holds only the
    // modes the map names.
    for (const auto& entry : modeNames)
        if (entry.first & mask)
            supportedModes.push_back(entry.first);
}

const char* DkMode::toString(ApplicationMode mode) const
{
    const auto entry = modeNames.find(mode);
    return entry == modeNames.end() ? "Unknown" : entry->second;
}

ApplicationMode DkMode::getNextMode() const
{
    const auto current = std::find(supportedModes.begin(), supportedModes.end(), currentMode);
    // This also covers an empty supported list, so front() is never called on it.
    if (current == supportedModes.end())
        return currentMode;
    const auto next = current + 1;
    return next == supportedModes.end() ? supportedModes.front() : *next;
}
