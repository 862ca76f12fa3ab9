#pragma once

#include "AbstractRightMenu.h"
#include "AudioModeConfig.h"
#include "BoardMeta.h"
#include "GetAudioModeConfigCommand.h"
#include "GetPiezoConfigCommand.h"
#include "PiezoInstance.h"
#include "SetAudioModeConfigCommand.h"
#include "SetPiezoConfigCommand.h"
#include "board/MemoryController.h"

#include <QString>

#include <memory>
#include <vector>

class ChipIdPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Communication {
class Stack;
}

// The right panel of a board in Audio mode: the PC's sound reaches the piezos at whatever
// amplitude the PC sends, so the board limits the voltage per output. Here the user chooses, per
// slot, the audio channel that feeds it and, per output, whether it plays and within which
// voltage window, and saves that to the board.
class AudioModeRightMenu : public AbstractRightMenu
{
public:
    class Slot;
    class AudioChannelLimits;

    AudioModeRightMenu(QWidget* parent, Communication::Stack& stack, const Board::Meta& meta);
    ~AudioModeRightMenu() override;

    void saveBtnClicked();
    void cancelBtnClicked();
    void updatePiezoConfig(const std::vector<PiezoInstance>& instances);
    void updateAudioModeConfig(const std::vector<AudioModeConfig>& configs);
    void piezoConfigSaved();
    void audioModeConfigSaved();
    void refreshConfig();
    void enableButtons();
    void disableButtons();
    void computeGlobalMinMax();

    const std::vector<std::shared_ptr<Slot>>& slotList() const { return slotEditors; }
    const std::vector<std::shared_ptr<AudioChannelLimits>>& channelLimitRows() const { return channelLimits; }
    QPushButton* saveBtn() const { return saveButton; }
    QPushButton* cancelBtn() const { return cancelButton; }

    static QFrame* createEntryFrame(QWidget* parent);
    static QLabel* createLabel(const QString& text, QWidget* parent);
    static QComboBox* createCombobox(QWidget* parent);
    static QLineEdit* createLineEdit(QWidget* parent);
    static QCheckBox* createCheckBox(const QString& text, QWidget* parent);
    static QGroupBox* createGroupBox(const QString& title, QWidget* parent);
    static QPushButton* createPushButton(const QString& text, QWidget* parent);

private:
    void initComponents(const Board::Meta& meta);
    bool initLayout();

    std::vector<PiezoInstance> pendingPiezoConfig;
    std::vector<AudioModeConfig> pendingAudioModeConfig;
    // Named apart from Qt's `slots` keyword.
    std::vector<std::shared_ptr<Slot>> slotEditors;
    QueryCmd::GetPiezoConfigCommand getPiezoConfigCommand;
    QueryCmd::SetPiezoConfigCommand setPiezoConfigCommand;
    QueryCmd::GetAudioModeConfigCommand getAudioModeConfigCommand;
    QueryCmd::SetAudioModeConfigCommand setAudioModeConfigCommand;
    MemoryController memoryController;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    ChipIdPanel* chipPanel = nullptr;
    std::vector<std::shared_ptr<AudioChannelLimits>> channelLimits;
};
