/*
 * Builds one slot's row: a channel combo listing each audio channel of the board and one Piezo
 * editor per output, each limited to the chip's voltage range. On the single-output chip the
 * enable boxes are made mutually exclusive. validate and resetChanges work through the piezos,
 * after the slot's own channel for a reset.
 */
#include "AudioSlot.h"

#include "AudioPiezo.h"
#include "audioChannelNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// On this chip the outputs share one audio path, so only one of them may play at a time.
constexpr std::uint16_t singleOutputChipId = 0x4114;

} // namespace

AudioModeRightMenu::Slot::Slot(Board::BspSlot bspSlot, unsigned char audioChannelCount, double chipMinVolt,
                               double chipMaxVolt, bool minEditable, bool maxEditable,
                               const std::vector<PiezoParams>& choices, AudioModeRightMenu* panel)
    : bspSlot(std::move(bspSlot))
    , nameLabel(createLabel(QString::fromStdString(this->bspSlot.name), panel))
    , channelCombo(createCombobox(panel))
    , panel(panel)
    , piezoChoices(choices)
    , audioChannelCount(audioChannelCount)
    , savedChannel(this->bspSlot.defaultAudioChannel)
{
    // this->bspSlot is used because the parameter was moved from; each item carries its channel
    // index as data.
    for (unsigned char i = 0; i < audioChannelCount; ++i)
        channelCombo->addItem(audioChannelName(audioChannelCount, i), QVariant(uint(i)));
    // Selection is by displayed name, so with duplicate names the first matching item wins.
    setSelectedChannelComboChannel(this->bspSlot.defaultAudioChannel);

    for (const Board::Output& output : this->bspSlot.outputs) {
        auto piezo = std::make_shared<Piezo>(this->bspSlot.index, output.index, output.name.c_str(), piezoChoices,
                                             output.enabledByDefault, this);
        piezo->setIcRange(chipMinVolt, chipMaxVolt, minEditable, maxEditable);
        piezos.push_back(piezo);
    }
    // Only a newly checked box unchecks the others; their resulting Unchecked signals return
    // early, so this does not recurse.
    if (this->bspSlot.chipId == singleOutputChipId) {
        for (const auto& piezo : piezos) {
            QCheckBox* box = piezo->enableBox;
            QObject::connect(box, &QCheckBox::stateChanged, box, [this, box](int state) {
                if (state != Qt::Checked)
                    return;
                for (const auto& other : piezos)
                    if (other->enableBox != box)
                        other->enableBox->setChecked(false);
            });
        }
    }
    QObject::connect(channelCombo, qOverload<int>(&QComboBox::currentIndexChanged), channelCombo, [panel] {
        panel->enableButtons();
        panel->computeGlobalMinMax();
    });
}

void AudioModeRightMenu::Slot::setSelectedChannelComboChannel(unsigned char channel)
{
    // An out-of-range channel, or a name not in the combo, leaves the selection unchanged.
    if (channel >= audioChannelCount)
        return;
    const int index = channelCombo->findText(audioChannelName(audioChannelCount, channel));
    if (index >= 0)
        channelCombo->setCurrentIndex(index);
}

void AudioModeRightMenu::Slot::setSavedChannel(unsigned char channel)
{
    if (channel < audioChannelCount)
        savedChannel = channel;
}

bool AudioModeRightMenu::Slot::validate()
{
    bool valid = true;
    // && stops at the first failing piezo, so later piezos are not validated again and keep their
    // previous marks and message.
    for (const auto& piezo : piezos)
        valid = valid && piezo->validate();
    return valid;
}

void AudioModeRightMenu::Slot::resetChanges()
{
    setSelectedChannelComboChannel(savedChannel);
    for (const auto& piezo : piezos)
        piezo->resetChanges();
}
