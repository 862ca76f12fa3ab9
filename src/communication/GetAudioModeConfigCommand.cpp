/*
 * Parses the audio mode reply into one configuration per slot, each holding its channel and a list
 * of output/enabled pairs, and emits the list even when it is empty.
 */
#include "GetAudioModeConfigCommand.h"

#include "dataReader.h"

namespace QueryCmd {

GetAudioModeConfigCommand::GetAudioModeConfigCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_GET_AUDIO_MODE_CONFIG, stack, true)
{
}

void GetAudioModeConfigCommand::processSpecificData(QByteArray payload)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    std::vector<AudioModeConfig> configs;
    uint32_t count = 0;
    if (dataReaderReadArraySize(&reader, &count)) {
        // Once the reader flags an error, no further configurations are read.
        for (uint32_t i = 0; i < count && !reader.error; ++i) {
            AudioModeConfig config;
            uint32_t pairCount = 0;
            dataReaderReadUint8(&reader, &config.slot);
            dataReaderReadUint8(&reader, &config.audioChannel);
            // A failed size read leaves pairCount at zero, so no pairs are read.
            dataReaderReadArraySize(&reader, &pairCount);
            for (uint32_t p = 0; p < pairCount && !reader.error; ++p) {
                AudioModeChannelConfig pair;
                uint8_t enabled = 0;
                dataReaderReadUint8(&reader, &pair.channel);
                dataReaderReadUint8(&reader, &enabled);
                // Any non-zero byte means enabled.
                pair.enabled = enabled != 0;
                config.channelConfigs.push_back(pair);
            }
            // A configuration whose reads failed is dropped; the complete ones before it remain.
            if (!reader.error)
                configs.push_back(std::move(config));
        }
    }
    emit audioModeConfigReceived(configs);
}

} // namespace QueryCmd
