#pragma once

#include "CommunicationPort.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>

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

private:
    void repositionWindow();
    void setDisconnectedSize();

    QHBoxLayout* mainLayout;
    Communication::Port port;
    LeftMenu* leftMenu;
    QWidget centralArea;
    uint16_t connectedWidth = 1366;
    uint16_t connectedHeight = 700;
    uint16_t disconnectedHeight = 600;
};
