#pragma once

#include "SensingConfig.h"

#include <QList>
#include <QMap>

namespace Sensing {

// Limits and suggested values of the sensing event form of one chip type.
struct FormValidator {
    template <typename T>
    struct Attribute {
        T min{};
        T max{};
        QList<T> suggested; // offered in the form's editable list; may be empty
    };

    Attribute<short> stabilisationAmplitude;
    QMap<HapticButtonType, Attribute<unsigned char>> stabilisationPeriod; // one entry per sensing mode offered
    QMap<Type, Attribute<int>> threshold;                                 // one entry per detection type
    Attribute<unsigned short> holdTime;
};

} // namespace Sensing
