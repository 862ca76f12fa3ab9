#pragma once

#include "PiezoModelEnum.h"

#include <QString>

#include <cstdint>
#include <optional>

// The voltage window in which an actuator may be driven.
struct PiezoParams {
    PiezoModelEnum model;
    std::int32_t minimumVoltage; // mV
    std::int32_t maximumVoltage; // mV
};

// A model number may come from a board, so a model outside the catalogue is an
// ordinary answer: nothing.
std::optional<PiezoParams> getPiezoProfile(PiezoModelEnum model);
std::optional<QString> getPiezoProfileName(PiezoModelEnum model);
