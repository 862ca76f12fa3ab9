/*
 * Range check and report for float and three unsigned widths, the only types built here.
 * validate() reads the value through the pointer and stores the verdict. toString() prints that
 * verdict with the value as it is at that moment, which may have changed since the check.
 */
#include "validators/NumericValidator.h"

#include "validators/VerdictText.h"

#include <QString>

#include <cstdint>

namespace {

// A non-template exact match, so float calls use this overload: expected 5 with tolerance 2 passes
// 3 to 7, ends included.
bool inRange(float value, float expected, float tolerance)
{
    const double low = double(expected) - double(tolerance);
    const double high = double(expected) + double(tolerance);
    return double(value) >= low && double(value) <= high; // false for NaN
}

// For uint8, expected 2 with tolerance 5 gives the bounds -3 and 7, so 0 passes. Sums of two
// 32-bit values still fit in 64 bits.
template <typename U>
bool inRange(U value, U expected, U tolerance)
{
    const std::int64_t low = std::int64_t(expected) - std::int64_t(tolerance);
    const std::int64_t high = std::int64_t(expected) + std::int64_t(tolerance);
    return std::int64_t(value) >= low && std::int64_t(value) <= high;
}

// %f shows six decimals, so 3.3 prints as "3.300000"; the narrow types are widened to int for %d.
std::string number(float value) { return QString::asprintf("%f", double(value)).toStdString(); }
std::string number(std::uint8_t value) { return QString::asprintf("%d", int(value)).toStdString(); }
std::string number(std::uint16_t value) { return QString::asprintf("%d", int(value)).toStdString(); }
std::string number(std::uint32_t value) { return QString::asprintf("%u", unsigned(value)).toStdString(); }

} // namespace

template <typename T>
bool NumericValidator<T>::validate()
{
    passed = false;
    passed = inRange(*value, expected, tolerance);
    return passed;
}

template <typename T>
std::string NumericValidator<T>::toString()
{
    return verdictPrefix(passed) + " Result: " + number(*value) + " Expected Result: " + number(expected)
        + " Tolerance: " + number(tolerance);
}

// validate and toString are defined only here, so other types of T would not link.
template class NumericValidator<float>;
template class NumericValidator<std::uint8_t>;
template class NumericValidator<std::uint16_t>;
template class NumericValidator<std::uint32_t>;
