/*
 * Builds payload fields; byteField(300) gives the single byte 0x2C.
 */
#include "PayloadFields.h"

#include "utils2.h"

#include <cstring>

QByteArray byteField(unsigned value)
{
    return QByteArray(1, static_cast<char>(value & 0xFF));
}

QByteArray nameField(const std::string& text)
{
    // strlen stops at the first NUL, so "ab\0c" sends length 2.
    const size_t length = std::strlen(text.c_str());
    return UInt16toArray2Byte(static_cast<uint16_t>(length)) + QByteArray(text.data(), static_cast<int>(length));
}
