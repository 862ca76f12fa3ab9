#pragma once

#include <cstdint>

// Application mode of a board: one bit per mode. Held in 32 bits here, sent as
// 16 bits on the wire.
enum ApplicationMode : uint32_t { Haptic = 1, Audio = 2, Storage = 4, Other = 8 };

// True for a value with exactly one bit set, named mode or not.
bool isValidApplicationMode(ApplicationMode mode);

// True when `mode` is a single bit and that bit is set in `supportedModes`.
bool isApplicationModeSupported(ApplicationMode mode, uint16_t supportedModes);
