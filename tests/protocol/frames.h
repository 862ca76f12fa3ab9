/*
 * Helpers that build the link frame for a payload and pass a QByteArray's bytes and size to the C
 * layer functions.
 */
#pragma once

#include "fastCrc.h"

#include <QByteArray>

// Builds the link frame that the board would send for `payload`.
inline QByteArray linkFrame(const QByteArray& payload)
{
    const auto length = static_cast<uint16_t>(payload.size());
    // The CRC is seeded with 0xFFFF and covers only the payload, not the three header bytes.
    const uint16_t crc = fastCRC16(0xFFFF, reinterpret_cast<const uint8_t*>(payload.constData()),
                                   static_cast<uint32_t>(payload.size()));
    QByteArray frame;
    // The length follows the 0xE7 start byte, high byte first.
    frame.append(char(0xE7)).append(char(length >> 8)).append(char(length & 0xFF));
    frame.append(payload);
    frame.append(char(crc >> 8)).append(char(crc & 0xFF));
    return frame;
}

inline const uint8_t* bytesOf(const QByteArray& array)
{
    return reinterpret_cast<const uint8_t*>(array.constData());
}

inline uint32_t sizeOf(const QByteArray& array)
{
    return static_cast<uint32_t>(array.size());
}
