#pragma once

#include "DeviceAttributes.h"

#include <QMap>

// Every supported chip by the 16-bit chip ID that a board reports for a slot.
// Callers look an ID up with find() and must handle its absence. Built on first
// use, so it is complete whenever it is read.
const QMap<unsigned short, Device::Attributes>& icMap();
