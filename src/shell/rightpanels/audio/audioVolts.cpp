/*
 * Converts between volts and whole millivolts: values round to the nearest, non-finite results
 * give 0 and larger ones clamp to int32, so 3e6 V gives INT_MAX.
 */
#include "audioVolts.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace audioVolts {

std::int32_t toMilliVolt(double volts)
{
    const double milli = std::round(volts * 1000.0);
    if (!std::isfinite(milli))
        return 0;
    return static_cast<std::int32_t>(std::clamp(milli, double(INT_MIN), double(INT_MAX)));
}

std::int32_t toMilliVolt(const QString& volts)
{
    bool ok = false;
    const double value = volts.toDouble(&ok);
    return ok ? toMilliVolt(value) : 0;
}

QString text(double volts)
{
    return QString::number(volts, 'g', 6);
}

} // namespace audioVolts
