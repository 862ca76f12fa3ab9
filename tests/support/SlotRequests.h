#pragma once

#include "CmdNames.h"
#include "SimulatedBoard.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QtTest>

// A request the program sent, reduced to its command and the chip slot it is for, so that a test
// can compare whole sequences of traffic with one line.
struct SlotRequest {
    int command;
    int slot; // -1 for the board-wide commands
    bool operator==(const SlotRequest& other) const { return command == other.command && slot == other.slot; }
};

inline char* toString(const SlotRequest& request)
{
    return qstrdup(QByteArray::number(request.command) + "@" + QByteArray::number(request.slot));
}

// The slot a request is for: the first payload byte, or the digits that end the HFEM client id
// of the stored-waveform commands.
inline int slotOf(const SimulatedFrame& frame)
{
    switch (frame.command) {
    case CMD_GET_WAVEFORM_CONFIG:
    case CMD_GET_TRIGGER:
    case CMD_SET_WAVEFORM:
    case CMD_ENABLE_TRIGGER: {
        const int length = (uchar(frame.payload.at(0)) << 8) | uchar(frame.payload.at(1));
        return frame.payload.mid(2, length).split('-').last().toInt();
    }
    case CMD_SAVE_CONFIG:
    case CMD_LOAD_CONFIG:
    case CMD_RESET_CONFIG:
    case CMD_ENABLE_SYNC:
        return -1;
    default:
        return frame.payload.isEmpty() ? -1 : uchar(frame.payload.at(0));
    }
}

// The program's requests, less the identification (35, 255) and its answers to board events.
inline QList<SlotRequest> slotRequestsOf(const QList<SimulatedFrame>& frames)
{
    QList<SlotRequest> requests;
    for (const SimulatedFrame& frame : frames) {
        const bool identification =
            frame.command == CMD_GET_FIRMWARE_INFORMATION || frame.command == CMD_GET_BOARD_INFORMATION;
        const bool answer = (frame.flags & 1) != 0;
        if (!identification && !answer)
            requests.append({frame.command, slotOf(frame)});
    }
    return requests;
}

// What a Basic tab asks for when it loads the slot's stored configuration.
inline QList<SlotRequest> readBacksOf(int slot)
{
    return {{CMD_GET_WAVEFORM_CONFIG, slot}, {CMD_GET_TRIGGER, slot}, {CMD_GET_SENSING_CONFIG, slot}};
}

Q_DECLARE_METATYPE(QList<SlotRequest>)
