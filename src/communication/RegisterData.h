#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>

namespace Register {

// One register's content as the register commands carry it. Both members are 32 bits here;
// on the wire the address takes one byte and the value two.
struct Data {
    std::uint32_t address = 0;
    std::uint32_t value = 0;
};

inline bool operator==(const Data& a, const Data& b)
{
    return a.address == b.address && a.value == b.value;
}

} // namespace Register

Q_DECLARE_METATYPE(Register::Data)
Q_DECLARE_METATYPE(QList<Register::Data>)
