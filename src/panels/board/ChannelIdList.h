#pragma once

#include "DeviceMeta.h"

#include <QByteArray>
#include <QVector>

// The slot index of every enabled slot, in the board's order: the ids that the board-wide
// buttons act on.
QByteArray channelIdList(const QVector<Device::Meta>& devices);
