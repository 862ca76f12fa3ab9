/*
 * Names come from the channel map for the count; out_of_range falls back to a one-based "Channel
 * N", so index 0 gives "Channel 1".
 */
#include "audioChannelNames.h"

#include "audioChannels.h"

#include <stdexcept>

QString audioChannelName(unsigned char count, unsigned char index)
{
    try {
        return QString::fromStdString(audio::getChannelIndexToChannelNameMap(count).at(index));
    } catch (const std::out_of_range&) {
        return QString("Channel %1").arg(index + 1);
    }
}
