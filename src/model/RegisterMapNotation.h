#pragma once

#include "RegisterMeta.h"

// The shorthand the register-map tables are written in, so that every field line
// reads like a datasheet line: name, bit range, reset value, access, help text.
namespace Register::Notation {

enum Access : bool { ReadOnly = false, Writable = true };

struct BitRange {
    std::uint16_t position;
    std::uint16_t length;
};

constexpr BitRange bits(std::uint16_t msb, std::uint16_t lsb)
{
    return {lsb, static_cast<std::uint16_t>(msb - lsb + 1)};
}

constexpr BitRange bit(std::uint16_t index)
{
    return {index, 1};
}

inline Field field(const char* name, BitRange range, std::uint16_t resetValue, Access access,
                   const char* description)
{
    return {QString::fromUtf8(name), resetValue, range.position, range.length,
            access == Writable, QString::fromUtf8(description)};
}

} // namespace Register::Notation
