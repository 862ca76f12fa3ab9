#pragma once

#include "validators/AbstractTestValidator.h"

#include <cstdint>
#include <string>

// Passes a value in the closed range expected ± tolerance. The bounds are computed wide enough
// (double for float, signed 64 bits for the unsigned types) that neither wraps nor rounds: a
// lower bound below 0 or an upper bound above the type's maximum simply does not restrict.
template <typename T>
class NumericValidator : public AbstractTestValidator
{
public:
    NumericValidator(const T* value, T expected, T tolerance)
        : value(value)
        , expected(expected)
        , tolerance(tolerance)
    {
    }

    bool validate() override;
    std::string toString() override;

private:
    const T* value;
    T expected;
    T tolerance;
    bool passed = false;
};

extern template class NumericValidator<float>;
extern template class NumericValidator<std::uint8_t>;
extern template class NumericValidator<std::uint16_t>;
extern template class NumericValidator<std::uint32_t>;
