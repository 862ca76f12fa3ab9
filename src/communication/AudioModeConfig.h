#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

// Whether one chip output follows its slot's audio channel.
struct AudioModeChannelConfig {
    std::uint8_t channel = 0;
    bool enabled = false;
};

// Which audio channel feeds a slot, and which of its outputs play it.
struct AudioModeConfig {
    std::uint8_t slot = 0;
    std::uint8_t audioChannel = 0;
    std::vector<AudioModeChannelConfig> channelConfigs;
};

Q_DECLARE_METATYPE(std::vector<AudioModeConfig>)
