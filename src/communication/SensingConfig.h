#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>

namespace Sensing {

enum Event { Press = 0, Release = 1 };

// Threshold is in millivolts, Slope in microvolts per millisecond.
enum Type { Threshold = 0, Slope = 1 };

enum StabilisationType { Constant = 0, Sine = 1 };

// Sensing mode of a block.
enum HapticButtonType : std::uint8_t { AutonomousSensing = 0, ActiveSensing = 1 };

// One button event of a sensing block.
struct EventConfig {
    Event event = Press;
    Type type = Threshold;
    std::uint16_t holdTime = 0; // µs
    std::int16_t threshold = 0;
    StabilisationType stabilisationType = Constant;
    std::int32_t stabilisationAmplitude = 0; // mV
    std::uint8_t stabilisationPeriod = 0;    // ms
};

// The sensing set-up of one block.
struct Config {
    std::uint8_t index = 0;
    HapticButtonType mode = AutonomousSensing;
    QList<EventConfig> events;
};

} // namespace Sensing

// Stored as item data by the sensing panel's mode list.
Q_DECLARE_METATYPE(Sensing::HapticButtonType)
