#pragma once

#include <QJsonObject>

// Every chip of the chip table by its chip ID in "0x%04x" form: name, channel count, default
// piezo with its voltage window, default waveform and the register map (address, name, fields
// from the most significant down, each with position, length, reset value and writability).
QJsonObject chipModelJson();
