/*
 * Sends command 130's audio routing for the given slots and signals success when the board answers
 * with the single byte 01.
 */
#include "SetAudioModeConfigCommand.h"

#include "utils2.h"

#include <algorithm>

namespace QueryCmd {

SetAudioModeConfigCommand::SetAudioModeConfigCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_SET_AUDIO_MODE_CONFIG, stack, true)
{
}

bool SetAudioModeConfigCommand::setAudioModeConfig(const std::vector<AudioModeConfig>& configs)
{
    // The first pass finds the longest channel list, and every entry is then sent with that pair
    // count so all entries are the same size.
    size_t pairCount = 0;
    for (const AudioModeConfig& config : configs)
        pairCount = std::max(pairCount, config.channelConfigs.size());

    QByteArray payload = UInt16toArray2Byte(static_cast<uint16_t>(configs.size()));
    for (const AudioModeConfig& config : configs) {
        payload.append(char(config.slot));
        payload.append(char(config.audioChannel));
        payload.append(UInt16toArray2Byte(static_cast<uint16_t>(pairCount)));
        for (const AudioModeChannelConfig& pair : config.channelConfigs) {
            payload.append(char(pair.channel));
            payload.append(char(pair.enabled ? 1 : 0));
        }
        // Pads a shorter list: with a pair count of 3 and one pair given, 2 × (3 − 1) = 4 zero
        // bytes follow.
        payload.append(QByteArray(int(2 * (pairCount - config.channelConfigs.size())), '\0'));
    }
    sendRequest(payload);
    return true;
}

void SetAudioModeConfigCommand::processSpecificData(QByteArray payload)
{
    if (payload == QByteArray(1, '\x01'))
        emit setAudioModeConfigSuccess();
}

} // namespace QueryCmd
