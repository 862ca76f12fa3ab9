#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// One socket's counts as the rack's board sends them.
struct SocketCounts {
    int8_t ovv = 0;
    int8_t ovt = 0;
    int8_t state = 0;
    int8_t fifo = 0;
    int8_t spi = 0;
    uint32_t output = 0;
};

// The 74 bytes of an HTOL status event (command 102): motherboard, cycles, eight sockets of nine
// bytes, numbers most significant byte first.
inline QByteArray htolStatusPayload(uint8_t mbId, uint8_t cycles, const std::array<SocketCounts, 8>& sockets = {})
{
    QByteArray payload;
    payload.append(char(mbId)).append(char(cycles));
    for (const SocketCounts& socket : sockets) {
        payload.append(char(socket.ovv)).append(char(socket.ovt)).append(char(socket.state));
        payload.append(char(socket.fifo)).append(char(socket.spi));
        for (int shift = 24; shift >= 0; shift -= 8)
            payload.append(char((socket.output >> shift) & 0xFF));
    }
    return payload;
}

#include "HtolStatus.h"

// One socket's record as the status handler hands it on.
inline Htol::HtolScStatus scCounts(qint64 ovv, qint64 ovt, qint64 state, qint64 fifo, qint64 spi, qint64 output)
{
    Htol::HtolScStatus socket;
    socket.icErrorOvv = ovv;
    socket.icErrorOvt = ovt;
    socket.state = state;
    socket.fifo = fifo;
    socket.spi = spi;
    socket.output = output;
    return socket;
}
