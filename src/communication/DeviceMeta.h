#pragma once

#include <QMetaType>

#include <cstdint>

namespace Device {

// One chip slot as the board information reports it.
struct Meta {
    bool enabled = false;
    uint16_t chipId = 0;
    // Position in the board's reply: what the slot's label is made of (Device::slotLabel) and the
    // first byte of every per-chip request.
    uint8_t slotIndex = 0;
    // Reported by newer boards; nothing interprets them.
    uint32_t extraWord1 = 0;
    uint32_t extraWord2 = 0;
};

} // namespace Device

Q_DECLARE_METATYPE(Device::Meta)
