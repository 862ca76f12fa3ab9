#pragma once

#include "CommunicationPort.h"
#include "PanelRetirement.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <memory>

class AbstractRightMenu;
class DeviceFactory;
class LeftMenu;

// The program's only top-level window: the board connection, the left menu and the space to
// its right for a board's panel.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Communication::Port& boardPort() { return port; }

private slots:
    // Builds the connected board's right panel on state 3 and removes it on state 0.
    void updateConnectionState(Communication::Port::State state);

private:
    void connectUi();
    // Places the panel for the connected board's application mode in `rightMenu`; false when
    // the board's chips could not be built and no panel was placed.
    bool initDevKitRighMenu();
    void removeRightMenu();
    // The new panel takes the old one's place; the old one is retired.
    void replaceRightMenu(std::unique_ptr<AbstractRightMenu> panel);
    void repositionWindow();
    void setConnectedSize();
    void setDisconnectedSize();

    QHBoxLayout* mainLayout;
    Communication::Port port;
    LeftMenu* leftMenu;
    QWidget centralArea;
    std::unique_ptr<AbstractRightMenu> rightMenu;
    PanelRetirement retiredPanels;
    // The factory of the last Haptic-mode connection: it outlives a disconnection until the next
    // Haptic-mode connection replaces it.
    std::unique_ptr<DeviceFactory> deviceFactory;
    uint16_t connectedWidth = 1366;
    uint16_t connectedHeight = 700;
    uint16_t disconnectedHeight = 600;
};
