#pragma once

#include "BoardSupportType.h"

#include <QMetaType>
#include <QString>

namespace Board {

// What the firmware information reports.
struct FirmwareInfo {
    QString stackVersion;
    QString coreVersion;
    // The dotted version that firmware image files are matched against.
    QString bspVersion;
    QString hostname;
    QString timestamp;
    BoardSupportType boardType = BOARD_PCB_064;
    // Whether the firmware passed the compatibility check; the parsers leave it false.
    bool official = false;
};

} // namespace Board

Q_DECLARE_METATYPE(Board::FirmwareInfo)
