#pragma once

#include "boardInformation.h"

#include <QMetaType>

#include <map>
#include <vector>

// The board's current application mode and the modes it can switch to.
class DkMode
{
public:
    // Haptic, and only Haptic supported: what boards without mode fields run in.
    DkMode();
    DkMode(ApplicationMode current, unsigned short supportedMask);

    ApplicationMode getCurrentMode() const { return currentMode; }
    // Ascending, the order in which modes are offered to the user.
    std::vector<ApplicationMode> getSupportedModes() const { return supportedModes; }
    // Keeps the named modes whose bit is set; other bits are dropped.
    void setSupportedModes(unsigned short mask);
    // "Unknown" for a value that names no mode.
    const char* toString(ApplicationMode mode) const;
    // The supported mode after the current one, wrapping round; the current mode itself when it
    // is not among the supported ones.
    ApplicationMode getNextMode() const;

private:
    // Not checked against the supported modes: a board may report a current mode of 0.
    ApplicationMode currentMode;
    std::vector<ApplicationMode> supportedModes;
    std::map<ApplicationMode, const char*> modeNames;
};

Q_DECLARE_METATYPE(ApplicationMode)
