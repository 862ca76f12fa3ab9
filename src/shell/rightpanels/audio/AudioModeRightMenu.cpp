/*
 * Holds the Audio-mode panel's state and its exchange with the board. initComponents builds one
 * Slot editor per enabled slot whose chip is known and one limits row per audio channel;
 * refreshConfig asks the board for piezo and audio-mode settings, and the replies land in the
 * editors through updatePiezoConfig and updateAudioModeConfig. Saving collects every editor into
 * the pending lists and sends both, and each success echoes its pending list back into the editors
 * as if the board had sent it. computeGlobalMinMax turns the editors' current values into each
 * channel's shared window.
 */
#include "AudioModeRightMenu.h"

#include "AudioChannelLimits.h"
#include "AudioPiezo.h"
#include "AudioSlot.h"
#include "ChipTable.h"
#include "audioChannelNames.h"
#include "audioVolts.h"
#include "board/ChipIdPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace {

// Model value carried by the Custom entry, set apart from the chip's listed profiles.
constexpr PiezoModelEnum customModel = PiezoModelEnum(255);

// The models the chip offers, then a "Custom" window spanning the chip's whole output range.
std::vector<PiezoParams> piezoChoicesOf(const Device::Attributes& chip)
{
    std::vector<PiezoParams> choices;
    // Profiles that getPiezoProfile cannot find are left out; the custom window comes last and its
    // bounds are scaled by 1000, so a vMax of 5 becomes 5000.
    for (PiezoModelEnum model : chip.piezoProfiles)
        if (const auto profile = getPiezoProfile(model))
            choices.push_back(*profile);
    choices.push_back({customModel, chip.vMin * 1000, chip.vMax * 1000});
    return choices;
}

} // namespace

AudioModeRightMenu::AudioModeRightMenu(QWidget* parent, Communication::Stack& stack, const Board::Meta& meta)
    : AbstractRightMenu(parent)
    , getPiezoConfigCommand(&stack)
    , setPiezoConfigCommand(&stack)
    , getAudioModeConfigCommand(&stack)
    , setAudioModeConfigCommand(&stack)
    , memoryController(stack)
    , saveButton(createPushButton("Save", this))
    , cancelButton(createPushButton("Cancel", this))
{
    initComponents(meta);
    // An unsupported board returns here, before any handler is connected and before any request
    // goes out.
    if (!initLayout())
        return;

    connect(&getPiezoConfigCommand, &QueryCmd::GetPiezoConfigCommand::piezoConfigReceived, this,
            [this](const std::vector<PiezoInstance>& instances) { updatePiezoConfig(instances); });
    connect(&getAudioModeConfigCommand, &QueryCmd::GetAudioModeConfigCommand::audioModeConfigReceived, this,
            [this](const std::vector<AudioModeConfig>& configs) { updateAudioModeConfig(configs); });
    // "Load from memory" and "Factory Reset" change what the board holds: show it again.
    connect(&memoryController, &MemoryController::loadConfigToggled, this, [this] { refreshConfig(); });
    connect(&setPiezoConfigCommand, &QueryCmd::SetPiezoConfigCommand::setPiezoConfigSuccess, this,
            [this] { piezoConfigSaved(); });
    connect(&setAudioModeConfigCommand, &QueryCmd::SetAudioModeConfigCommand::setAudioModeConfigSuccess, this,
            [this] { audioModeConfigSaved(); });
    // Requests go out last, once the reply handlers are connected.
    refreshConfig();
}

AudioModeRightMenu::~AudioModeRightMenu()
{
    // The editors' handlers reach the editors through plain pointers: the widgets, and with
    // them every connection, go before the editors do.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void AudioModeRightMenu::initComponents(const Board::Meta& meta)
{
    chipPanel = new ChipIdPanel(nullptr, &memoryController, meta.devices,
                                {ChipIdPanel::Buttons(3), ChipIdPanel::Buttons(1), ChipIdPanel::Buttons(2)}, nullptr);
    // The chip panel exists for every board; with no board attributes there are no slot editors or
    // channel rows, and initLayout shows its unsupported notice.
    const Board::BspAttributes* board = Board::findBspAttributes(meta.boardType);
    if (!board)
        return;
    for (size_t i = 0; i < board->bspSlots.size(); ++i) {
        const Board::BspSlot& bspSlot = board->bspSlots[i];
        const auto chip = icMap().find(bspSlot.chipId);
        if (chip == icMap().end())
            continue;
        // A slot's position in bspSlots also indexes meta.devices; a slot with no such device, or
        // a disabled one, gets no editor.
        if (int(i) >= meta.devices.size() || !meta.devices[int(i)].enabled)
            continue;
        slotEditors.push_back(std::make_shared<Slot>(bspSlot, board->audioChannelCount, chip->vMin, chip->vMax,
                                                     chip->vMinEditable, chip->vMaxEditable, piezoChoicesOf(*chip),
                                                     this));
    }
    for (unsigned char channel = 0; channel < board->audioChannelCount; ++channel)
        channelLimits.push_back(std::make_shared<AudioChannelLimits>(
            channel, audioChannelName(board->audioChannelCount, channel), this));
}

void AudioModeRightMenu::saveBtnClicked()
{
    pendingPiezoConfig.clear();
    pendingAudioModeConfig.clear();
    bool valid = true;
    for (const auto& slot : slotEditors) {
        bool haveChannel = false;
        // A slot whose combo holds no channel data is left out of both lists.
        const uint audioChannel = slot->channelCombo->currentData().toUInt(&haveChannel);
        if (!haveChannel)
            continue;
        AudioModeConfig config{slot->bspSlot.index, static_cast<std::uint8_t>(audioChannel), {}};
        for (const auto& piezo : slot->piezos) {
            // Only the first problem is shown.
            valid = valid && piezo->validate();
            pendingPiezoConfig.push_back(piezo->getPiezoInfo());
            config.channelConfigs.push_back({piezo->channel, piezo->enableBox->isChecked()});
        }
        pendingAudioModeConfig.push_back(config);
    }
    // On any invalid output nothing is sent and both pending lists are emptied.
    if (!valid) {
        pendingPiezoConfig.clear();
        pendingAudioModeConfig.clear();
        return;
    }
    setPiezoConfigCommand.setPiezoConfig(pendingPiezoConfig);
    setAudioModeConfigCommand.setAudioModeConfig(pendingAudioModeConfig);
}

void AudioModeRightMenu::cancelBtnClicked()
{
    // Each slot goes back to its saved values and is checked again against them; after that there
    // is nothing left to save.
    for (const auto& slot : slotEditors) {
        slot->resetChanges();
        slot->validate();
    }
    disableButtons();
}

void AudioModeRightMenu::updatePiezoConfig(const std::vector<PiezoInstance>& instances)
{
    // Entries are matched by slot index, then by output channel; an entry with no matching editor
    // is ignored.
    for (const PiezoInstance& instance : instances) {
        for (const auto& slot : slotEditors) {
            if (slot->bspSlot.index != instance.slot)
                continue;
            const auto piezo = std::find_if(slot->piezos.begin(), slot->piezos.end(),
                                            [&instance](const auto& p) { return p->channel == instance.channel; });
            if (piezo != slot->piezos.end())
                (*piezo)->setPiezoInfo({instance.model, instance.minimum, instance.maximum});
        }
    }
    // The editors now show the board's values, so Save and Cancel are turned off.
    disableButtons();
}

void AudioModeRightMenu::updateAudioModeConfig(const std::vector<AudioModeConfig>& configs)
{
    for (const AudioModeConfig& config : configs) {
        for (const auto& slot : slotEditors) {
            if (slot->bspSlot.index != config.slot)
                continue;
            // Both the shown and the remembered channel are set from the reply.
            slot->setSelectedChannelComboChannel(config.audioChannel);
            slot->setSavedChannel(config.audioChannel);
            for (const auto& piezo : slot->piezos) {
                const auto pair = std::find_if(config.channelConfigs.begin(), config.channelConfigs.end(),
                                               [&piezo](const AudioModeChannelConfig& c) { return c.channel == piezo->channel; });
                // Outputs the reply does not mention keep their current state.
                if (pair == config.channelConfigs.end())
                    continue;
                piezo->enableBox->setChecked(pair->enabled);
                piezo->setSavedEnabled(pair->enabled);
            }
        }
    }
    disableButtons();
}

void AudioModeRightMenu::piezoConfigSaved()
{
    // The sent values become the editors' values before the list is cleared.
    updatePiezoConfig(pendingPiezoConfig);
    pendingPiezoConfig.clear();
    disableButtons();
}

void AudioModeRightMenu::audioModeConfigSaved()
{
    updateAudioModeConfig(pendingAudioModeConfig);
    pendingAudioModeConfig.clear();
    disableButtons();
}

void AudioModeRightMenu::refreshConfig()
{
    getPiezoConfigCommand.request();
    getAudioModeConfigCommand.request();
}

void AudioModeRightMenu::enableButtons()
{
    saveButton->setEnabled(true);
    cancelButton->setEnabled(true);
}

void AudioModeRightMenu::disableButtons()
{
    saveButton->setEnabled(false);
    cancelButton->setEnabled(false);
}

void AudioModeRightMenu::computeGlobalMinMax()
{
    for (const auto& row : channelLimits) {
        // Each row starts from the widest window and narrows it to the highest minimum and lowest
        // maximum over the enabled outputs of slots set to its channel. Example: outputs of 1000
        // to 5000 and 2000 to 4000 mV give 2000 to 4000, shown as 2 and 4 volts.
        std::int32_t lower = INT_MIN;
        std::int32_t upper = INT_MAX;
        for (const auto& slot : slotEditors) {
            bool haveChannel = false;
            if (slot->channelCombo->currentData().toUInt(&haveChannel) != row->channel || !haveChannel)
                continue;
            for (const auto& piezo : slot->piezos) {
                if (!piezo->enableBox->isChecked())
                    continue;
                lower = std::max(lower, audioVolts::toMilliVolt(piezo->minEdit->text()));
                upper = std::min(upper, audioVolts::toMilliVolt(piezo->maxEdit->text()));
            }
        }
        // A channel with no enabled output on it shows 0 for both bounds.
        row->showWindow(lower == INT_MIN ? 0 : lower, upper == INT_MAX ? 0 : upper);
    }
}
