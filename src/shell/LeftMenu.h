#pragma once

#include "BoardInformationCommand.h"
#include "CommunicationPort.h"
#include "CommunicationPortWidget.h"
#include "FirmwareInfo.h"
#include "IcStatusCommand.h"
#include "StatusWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace QueryCmd {
class ChangeModeCommand;
}

// The fixed left column of the main window: logo, kit name, firmware version, application
// mode, the connection panel, About and Exit, and the IC status boxes at the bottom.
class LeftMenu : public QWidget
{
public:
    explicit LeftMenu(Communication::Port& port, QWidget* parent = nullptr);
    ~LeftMenu() override;

    // The display name of a kit by its board type ("Tamrel Controller" for any other type).
    static QString kitName(BoardSupportType type);

private:
    void createLogo();
    void createUI();
    void connectUI();

    void exitApplication();
    void showAboutBox();
    void showFirmwareInfoDialog();
    void updateConnectionState(const Communication::Port::State& state);
    void setKitNameLabel(const Board::Meta& meta);
    void updateFirmwareInfo(Board::FirmwareInfo info);
    void changeModeComboChanged();
    void changeModeFailed();

    void setApplicationMode(const DkMode& mode);
    void clearApplicationMode();
    void setFirmwareVersionButtonStyle(const QString& path);

    QVBoxLayout menuLayout;
    QPixmap logoPixmap;
    QLabel logoLabel;
    QLabel kitNameLabel;
    QPushButton aboutButton;
    QPushButton exitButton;
    QLabel modeLabel;
    QHBoxLayout modeLayout;
    QComboBox modeComboBox;
    Communication::PortWidget portWidget;
    Communication::Port& port;
    QPushButton firmwareButton;
    QLabel versionLabel;
    QueryCmd::BoardInformation boardInformation;
    EventCmd::IcStatus icStatus;
    StatusWidget statusWidget;
    Board::FirmwareInfo firmwareInfo;

    QMetaObject::Connection modeSelection;
    // A mode change lives until the board answers or the request times out.
    std::unique_ptr<QueryCmd::ChangeModeCommand> modeChange;
    int modeIndexBeforeChange = -1; // the item shown before the latest pick
    int indexToRestore = -1;        // the item to show again when the pending change fails
};
