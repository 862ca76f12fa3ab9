#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace Register {

// One bit field of a register. Names are display strings and may repeat within a
// register, so a field is identified by its position, never by its name.
struct Field {
    QString name;
    std::uint16_t defaultValue = 0;
    std::uint16_t position = 0; // bit index of the field's least significant bit
    std::uint16_t length = 0;   // width in bits
    bool writable = false;
    QString description;        // help text shown to the user
};

// One register of a chip: its fields are listed from the most significant down.
struct Meta {
    std::uint32_t address = 0;
    QString name;
    QList<Field> fields;
};

} // namespace Register
