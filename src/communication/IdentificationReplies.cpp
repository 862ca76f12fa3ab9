#include "IdentificationReplies.h"

#include "dataReader.h"

#include <QtGlobal>

namespace {

// Board strings are read into a fixed buffer; one of 256 bytes or more does not fit.
constexpr uint32_t stringBufferSize = 256;
constexpr uint8_t legacyEmptySlot = 0xFF;
constexpr uint32_t slotIndexCount = 256;
constexpr uint8_t firstSlotListFormat = 3;
constexpr uint8_t firstFormatWithModes = 4;
constexpr uint8_t firstFormatWithExtraWords = 5;

DataReaderCtx readerOf(const QByteArray& payload)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    return reader;
}

// Leaves `text` untouched when the string cannot be read. The text ends at its first zero byte.
bool readText(DataReaderCtx* reader, QString* text)
{
    char buffer[stringBufferSize];
    if (!dataReaderReadString(reader, buffer, sizeof buffer))
        return false;
    *text = QString::fromUtf8(buffer);
    return true;
}

// Formats 0 and 16: one chip-id byte per slot, then the version text without a length field.
void readLegacyBody(DataReaderCtx* reader, Board::Meta* meta)
{
    uint8_t count = 0;
    if (!dataReaderReadUint8(reader, &count))
        return;
    for (uint8_t index = 0; index < count; ++index) {
        uint8_t chip = 0;
        if (!dataReaderReadUint8(reader, &chip))
            return;
        Device::Meta slot;
        slot.enabled = chip != legacyEmptySlot;
        slot.chipId = chip;
        slot.slotIndex = index;
        meta->devices.append(slot);
    }
    const char* rest = reinterpret_cast<const char*>(reader->data) + reader->position;
    meta->firmwareVersion = QString::fromUtf8(rest, static_cast<int>(qstrnlen(rest, dataReaderGetSizeRemaining(reader))));
}

bool readSlotEntry(DataReaderCtx* reader, uint8_t format, Device::Meta* slot)
{
    QString unusedName;
    uint8_t enabled = 0;
    if (!readText(reader, &unusedName) || !dataReaderReadBool(reader, &enabled)
        || !dataReaderReadUint16(reader, &slot->chipId))
        return false;
    slot->enabled = enabled != 0;
    if (format < firstFormatWithExtraWords)
        return true;
    return dataReaderReadUint32(reader, &slot->extraWord1) && dataReaderReadUint32(reader, &slot->extraWord2);
}

// Formats 3 and later: a counted list of named slots, the version text, then (format 4 on) the
// modes. A slot list cut short ends the reply there.
void readSlotListBody(DataReaderCtx* reader, uint8_t format, Board::Meta* meta)
{
    uint32_t count = 0;
    if (!dataReaderReadArraySize(reader, &count))
        return;
    for (uint32_t index = 0; index < count; ++index) {
        Device::Meta slot;
        if (!readSlotEntry(reader, format, &slot))
            return;
        // Every per-chip request names its slot in one byte: an entry past the last index would
        // share an earlier slot's index and its requests. It is refused; the reply reads on.
        if (index >= slotIndexCount)
            continue;
        slot.slotIndex = static_cast<uint8_t>(index);
        meta->devices.append(slot);
    }
    if (!readText(reader, &meta->firmwareVersion) || format < firstFormatWithModes)
        return;
    // A missing value counts as 0, so a missing current mode also means no supported modes.
    uint16_t current = 0;
    uint16_t mask = 0;
    if (dataReaderReadUint16(reader, &current))
        dataReaderReadUint16(reader, &mask);
    meta->dkMode = DkMode(static_cast<ApplicationMode>(current), mask);
}

bool isLegacyFormat(uint8_t format)
{
    return (format & 0xEF) == 0;
}

} // namespace

namespace Board {

Meta parseBoardInformation(const QByteArray& payload)
{
    Meta meta;
    DataReaderCtx reader = readerOf(payload);
    uint8_t format = 0;
    uint16_t boardType = 0;
    if (!dataReaderReadUint8(&reader, &format) || !dataReaderReadUint16(&reader, &boardType))
        return meta;
    meta.boardType = static_cast<BoardSupportType>(boardType);
    if (isLegacyFormat(format))
        readLegacyBody(&reader, &meta);
    else if (format >= firstSlotListFormat)
        readSlotListBody(&reader, format, &meta);
    return meta;
}

std::optional<FirmwareInfo> parseFirmwareInformation(const QByteArray& payload)
{
    DataReaderCtx reader = readerOf(payload);
    uint8_t format = 0;
    uint16_t boardType = 0;
    if (!dataReaderReadUint8(&reader, &format) || format == 0 || !dataReaderReadUint16(&reader, &boardType))
        return std::nullopt;
    FirmwareInfo info;
    info.boardType = static_cast<BoardSupportType>(boardType);
    for (QString* text : {&info.stackVersion, &info.coreVersion, &info.bspVersion, &info.hostname, &info.timestamp})
        if (!readText(&reader, text))
            return std::nullopt;
    return info;
}

} // namespace Board
