#pragma once

#include "AudioModeRightMenu.h"

#include <cstdint>

// One row under the slots: the voltage window that every enabled output on an audio channel
// tolerates.
class AudioModeRightMenu::AudioChannelLimits
{
public:
    AudioChannelLimits(unsigned char channel, const QString& name, AudioModeRightMenu* panel);

    void showWindow(std::int32_t minimumMilliVolt, std::int32_t maximumMilliVolt);

    QLabel* nameLabel;
    unsigned char channel;
    QLineEdit* minEdit;
    QLineEdit* maxEdit;
    AudioModeRightMenu* panel;
};
