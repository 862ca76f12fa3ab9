#pragma once

#include <QByteArray>

// A board-information reply (format 4) of board type 8 listing `count` enabled, unnamed slots of
// one chip, firmware 2.12.2, Haptic mode current with Haptic and Audio supported: a board that
// claims as many chips as a test wants.
inline QByteArray boardInformationListing(int count, int chipId)
{
    QByteArray reply = QByteArray::fromHex("040008");
    reply += char(count >> 8);
    reply += char(count & 0xFF);
    for (int slot = 0; slot < count; ++slot) {
        reply += QByteArray::fromHex("000001");
        reply += char(chipId >> 8);
        reply += char(chipId & 0xFF);
    }
    return reply + QByteArray::fromHex("0006") + "2.12.2" + QByteArray::fromHex("00010003");
}
