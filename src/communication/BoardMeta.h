#pragma once

#include "BoardSupportType.h"
#include "DeviceMeta.h"
#include "dkMode.h"

#include <QMetaType>
#include <QString>
#include <QVector>

namespace Board {

// What the board information reports: the board, its chip slots and its application modes.
struct Meta {
    BoardSupportType boardType = BOARD_PCB_064;
    // The firmware version text the board reports about itself.
    QString firmwareVersion;
    QVector<Device::Meta> devices;
    DkMode dkMode;
};

} // namespace Board

Q_DECLARE_METATYPE(Board::Meta)
