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

inline QByteArray applicationFrame(int seq, int flags, int command, const QByteArray& payload)
{
    QByteArray application;
    application.append(char(0x10));
    application.append(char(seq));
    application.append(char(flags));
    application.append(char(command));
    application.append(char(payload.size() >> 8));
    application.append(char(payload.size() & 0xFF));
    application.append(payload);
    return linkFrame(application);
}

inline QByteArray responseFrame(int seq, int command, int status, const QByteArray& payload = {})
{
    return applicationFrame(seq, (status << 1) | 1, command, payload);
}

// A frame the board sends on its own (an event), which the program answers.
inline QByteArray eventFrame(int seq, int command, const QByteArray& payload)
{
    return applicationFrame(seq, 0x00, command, payload);
}
