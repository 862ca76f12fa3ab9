#pragma once

#include "fastCrc.h"

#include <QByteArray>

// Frames written by hand, for replies the simulated board would never send on its own
// (a stale sequence number, a frame cut short).
inline QByteArray linkFrame(const QByteArray& payload)
{
    QByteArray frame;
    frame.append(char(0xE7));
    frame.append(char(payload.size() >> 8));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    const uint16_t crc = fastCRC16(0xFFFF, reinterpret_cast<const uint8_t*>(payload.constData()), uint32_t(payload.size()));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

inline QByteArray responseFrame(int seq, int command, int status, const QByteArray& payload = {})
{
    QByteArray application;
    application.append(char(0x10));
    application.append(char(seq));
    application.append(char((status << 1) | 1));
    application.append(char(command));
    application.append(char(payload.size() >> 8));
    application.append(char(payload.size() & 0xFF));
    application.append(payload);
    return linkFrame(application);
}
