#pragma once

#include <QByteArray>

#include <cstdint>

// Payload fields of the board protocol, most significant byte first.

// Signed 16-bit count of hundredths (value x 100, halves away from zero);
// a value outside -327.68 ... 327.67 encodes as 0x8000.
QByteArray FloattoArray2Byte(float value);
QByteArray UInt16toArray2Byte(uint16_t value);
QByteArray Int16toArray2Byte(int16_t value);
QByteArray UInt32toArray4Byte(uint32_t value);

// The first two bytes as hundredths; empty gives 0, a single byte is read as
// that byte followed by 0x00.
float Array2BytetoFloat(const QByteArray& bytes);
