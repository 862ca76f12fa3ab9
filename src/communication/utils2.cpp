/*
 * Encodes and decodes the board protocol's payload fields. Each encoder goes through bigEndian16;
 * the 32-bit encoder writes two halves, the high half first. Decoding hands the two bytes to the
 * data reader.
 */
#include "utils2.h"

#include "byteOrder.h"
#include "dataReader.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint16_t hundredthsOutOfRange = 0x8000;

QByteArray bigEndian16(uint16_t value)
{
    uint8_t bytes[2];
    htoBe16(value, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

QByteArray FloattoArray2Byte(float value)
{
    // std::round takes halves away from zero; for example, -1.5 gives -150.
    const double hundredths = std::round(static_cast<double>(value) * 100.0);
    const bool fits = hundredths >= std::numeric_limits<int16_t>::min()
                   && hundredths <= std::numeric_limits<int16_t>::max();  // false for NaN as well
    // Negative counts go through int16_t so their bytes are the two's complement: -150 becomes
    // 0xFF6A, 150 becomes 0x0096.
    return bigEndian16(fits ? static_cast<uint16_t>(static_cast<int16_t>(hundredths)) : hundredthsOutOfRange);
}

QByteArray UInt16toArray2Byte(uint16_t value)
{
    return bigEndian16(value);
}

QByteArray Int16toArray2Byte(int16_t value)
{
    return bigEndian16(static_cast<uint16_t>(value));
}

QByteArray UInt32toArray4Byte(uint32_t value)
{
    // 0x12345678 gives the bytes 12 34 56 78.
    return bigEndian16(static_cast<uint16_t>(value >> 16)) + bigEndian16(static_cast<uint16_t>(value));
}

float Array2BytetoFloat(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 0.0f;
    // A missing second byte is read as 0x00.
    const uint8_t field[2] = {static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes.size() > 1 ? bytes[1] : 0)};
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, field, sizeof field);
    float value = 0.0f;
    dataReaderReadFloat16(&reader, &value);
    return value;
}
