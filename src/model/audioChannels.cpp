/*
 * Looks up channel names by channel count in a fixed table: one channel gives index 0 "Mono", and
 * two give indices 0 "Left" and 1 "Right".
 */
#include "audioChannels.h"

namespace audio {
namespace {

using ChannelNames = std::map<unsigned char, std::string>;

const std::map<unsigned char, ChannelNames>& metaChannels()
{
    static const ChannelNames monoChannels{{0, "Mono"}};
    static const ChannelNames stereoChannels{{0, "Left"}, {1, "Right"}};
    static const std::map<unsigned char, ChannelNames> channelsByCount{{1, monoChannels}, {2, stereoChannels}};
    return channelsByCount;
}

} // namespace

const std::map<unsigned char, std::string>& getChannelIndexToChannelNameMap(unsigned char channelCount)
{
    // at() throws std::out_of_range for any other count, such as 0 or 3.
    return metaChannels().at(channelCount);
}

} // namespace audio
