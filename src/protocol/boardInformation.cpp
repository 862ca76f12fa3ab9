/*
 * Checks that a mode has exactly one bit set and that this bit is set in a mask of supported
 * modes.
 */
#include "boardInformation.h"

bool isValidApplicationMode(ApplicationMode mode)
{
    // mode & (mode - 1) clears the lowest set bit: 4 & 3 = 0 is a single bit, while 6 & 5 = 4 is
    // not.
    return mode != 0 && (mode & (mode - 1)) == 0;
}

bool isApplicationModeSupported(ApplicationMode mode, uint16_t supportedModes)
{
    return isValidApplicationMode(mode) && (supportedModes & mode) == mode;
}
