#pragma once

#include <cstdint>

namespace Sensing {

// The chip features (Device::Attributes::features) that shape the sensing panel.
constexpr std::uint8_t slopeFeature = 3;             // the detection type "Slope"
constexpr std::uint8_t activeSensingFeature = 4;     // the mode "Active Sensing"
constexpr std::uint8_t autonomousSensingFeature = 5; // the mode "Autonomous Sensing", and sleep

} // namespace Sensing
