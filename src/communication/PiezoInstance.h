#pragma once

#include "PiezoModelEnum.h"

#include <QMetaType>

#include <cstdint>
#include <vector>

// The voltage window a board enforces on one chip output, as Get/Set-Piezo-Config carry it.
struct PiezoInstance {
    std::uint8_t slot = 0;
    std::uint8_t channel = 0;
    PiezoModelEnum model{}; // one byte on the wire
    std::int32_t minimum = 0; // mV
    std::int32_t maximum = 0; // mV
};

Q_DECLARE_METATYPE(std::vector<PiezoInstance>)
