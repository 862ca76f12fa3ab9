#pragma once

#include <cstdint>

// Piezo actuator model as the boards and the chip table number it (one byte on the
// wire). The values carry no names; 255 stands for a user-defined ("Custom") window.
enum PiezoModelEnum : std::uint32_t {};
