#pragma once

#include <QString>

#include <cstdint>

// Volts as the audio panel types them and millivolts as the board stores them.
namespace audioVolts {

// Nearest millivolt: "1.001" is 1001 mV, not 1000. Empty or unreadable text is 0.
std::int32_t toMilliVolt(const QString& volts);
std::int32_t toMilliVolt(double volts);
// Six significant digits, the shorter of plain and exponent notation: 60000 mV reads "60".
QString text(double volts);

} // namespace audioVolts
