#pragma once

#include <map>
#include <string>

namespace audio {

// The names of the audio channels a board offers, by channel index, for a channel
// count of 1 (mono) or 2 (stereo). Any other count throws std::out_of_range.
const std::map<unsigned char, std::string>& getChannelIndexToChannelNameMap(unsigned char channelCount);

} // namespace audio
