/*
 * Creates one audio channel's read-only limit row and fills it with a voltage window.
 */
#include "AudioChannelLimits.h"

#include "audioVolts.h"

#include <QLabel>
#include <QLineEdit>

// The label and edits are parented to the panel, whose grid places them.
AudioModeRightMenu::AudioChannelLimits::AudioChannelLimits(unsigned char channel, const QString& name,
                                                           AudioModeRightMenu* panel)
    : nameLabel(createLabel(name + " : ", panel))
    , channel(channel)
    , minEdit(createLineEdit(panel))
    , maxEdit(createLineEdit(panel))
    , panel(panel)
{
    nameLabel->setStyleSheet("font-weight: bold");
    minEdit->setReadOnly(true);
    maxEdit->setReadOnly(true);
}

void AudioModeRightMenu::AudioChannelLimits::showWindow(std::int32_t minimumMilliVolt, std::int32_t maximumMilliVolt)
{
    // Millivolts are turned to volts before formatting: 2500 becomes 2.5.
    minEdit->setText(audioVolts::text(minimumMilliVolt / 1000.0));
    maxEdit->setText(audioVolts::text(maximumMilliVolt / 1000.0));
}
