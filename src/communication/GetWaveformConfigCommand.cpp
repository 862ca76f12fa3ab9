/*
 * Parses the stored-waveform reply in one strict pass: a u32 identifier, two names, sync, channel
 * mask, mode, a counted list of segments, sampling rate and stabilization. Any field that cannot
 * be read, or a byte left over at the end, drops the whole reply; a parsed one emits the waveform
 * and then the sync flag.
 */
#include "GetWaveformConfigCommand.h"

#include "dataReader.h"

#include <iostream>

namespace QueryCmd {

namespace {

constexpr int identifierOnlySize = 4;
// The board's names are at most 499 bytes; the buffer keeps room for the terminator.
constexpr uint32_t nameBufferSize = 500;

bool readName(DataReaderCtx* reader, std::string* name)
{
    char buffer[nameBufferSize];
    // A failed string read ends the parse and leaves `name` as it was.
    if (!dataReaderReadString(reader, buffer, nameBufferSize))
        return false;
    *name = buffer;
    return true;
}

bool readSegment(DataReaderCtx* reader, Waveform::Parameters* segment)
{
    return dataReaderReadFloat16(reader, &segment->vmin) && dataReaderReadFloat16(reader, &segment->vmax)
        && dataReaderReadFloat16(reader, &segment->frequency) && dataReaderReadUint32(reader, &segment->cycles);
}

bool readStoredWaveform(const QByteArray& payload, Waveform::FeedbackIdentifier* identifier, bool* sync,
                        Waveform::Config* config)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    uint8_t syncByte = 0;
    uint8_t mode = 0;
    uint8_t count = 0;
    if (!dataReaderReadUint32(&reader, &identifier->identifier) || !readName(&reader, &identifier->hfemClientId)
        || !readName(&reader, &identifier->feedbackName) || !dataReaderReadUint8(&reader, &syncByte)
        || !dataReaderReadUint8(&reader, &config->activeChannelMask) || !dataReaderReadUint8(&reader, &mode)
        || !dataReaderReadUint8(&reader, &count))
        return false;
    // The count byte caps the list at 255 segments; each must read whole or the reply is dropped.
    for (uint8_t index = 0; index < count; ++index) {
        Waveform::Parameters segment;
        if (!readSegment(&reader, &segment))
            return false;
        config->segments.push_back(segment);
    }
    if (!dataReaderReadUint32(&reader, &config->samplingRate) || !dataReaderReadUint16(&reader, &config->stabilization))
        return false;
    *sync = syncByte != 0;
    config->mode = mode;
    return dataReaderIsEmpty(&reader);
}

} // namespace

WaveformConfig::WaveformConfig(Communication::Stack* stack)
    : FeedbackQuery(CMD_GET_WAVEFORM_CONFIG, stack)
{
}

void WaveformConfig::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty() || payload.size() == identifierOnlySize)
        return;
    Waveform::FeedbackIdentifier identifier;
    Waveform::Config config;
    bool sync = false;
    if (!readStoredWaveform(payload, &identifier, &sync, &config)) {
        std::cerr << "Failed to parse response to CommandId_GetWaveformConfig." << std::endl;
        return;
    }
    emit updateWaveform(identifier, config);
    emit setSync(sync);
}

} // namespace QueryCmd
