#pragma once

#include "AudioModeRightMenu.h"
#include "BoardAttributes.h"
#include "piezoProfile.h"

#include <memory>
#include <vector>

// One enabled device slot of an Audio-mode board: the audio channel that feeds it and one
// editor per output.
class AudioModeRightMenu::Slot
{
public:
    class Piezo;

    Slot(Board::BspSlot bspSlot, unsigned char audioChannelCount, double chipMinVolt, double chipMaxVolt,
         bool minEditable, bool maxEditable, const std::vector<PiezoParams>& choices, AudioModeRightMenu* panel);

    void setSelectedChannelComboChannel(unsigned char channel);
    // What the board holds becomes what "Cancel" returns to.
    void setSavedChannel(unsigned char channel);
    bool validate();
    void resetChanges();

    Board::BspSlot bspSlot;
    std::vector<std::shared_ptr<Piezo>> piezos;
    QLabel* nameLabel;
    QComboBox* channelCombo;
    AudioModeRightMenu* panel;
    std::vector<PiezoParams> piezoChoices;
    unsigned char audioChannelCount;
    unsigned char savedChannel;
};
