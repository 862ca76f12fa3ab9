#include "mainwindow.h"

#include "LeftMenu.h"
#include "factory/DeviceFactory.h"
#include "rightpanels/DevKitRightMenu.h"
#include "rightpanels/audio/AudioModeRightMenu.h"
#include "rightpanels/UnsupportedModeRightMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <exception>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , mainLayout(new QHBoxLayout)
    , leftMenu(new LeftMenu(port))
{
    mainLayout->addWidget(leftMenu, 1);
    centralArea.setLayout(mainLayout);
    setCentralWidget(&centralArea);
    // Titled, so that X11's WM_NAME names it too (without a title only _NET_WM_NAME is set).
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setDisconnectedSize();
    repositionWindow();
    connectUi();
}

MainWindow::~MainWindow()
{
    // The panels go before the factory whose controllers their tabs refer to.
    rightMenu.reset();
    retiredPanels.clear();
    deviceFactory.reset();
    // The central area is a member: take it back from the window so that it (with the left
    // menu) goes before the port the menu refers to, and only once.
    takeCentralWidget();
}

void MainWindow::connectUi()
{
    connect(&port, &Communication::Port::connectionStatus, this, &MainWindow::updateConnectionState);
}

void MainWindow::updateConnectionState(Communication::Port::State state)
{
    if (state == Communication::Port::Connected) {
        if (!initDevKitRighMenu())
            return;
        mainLayout->addWidget(rightMenu.get(), 10000);
        setConnectedSize();
    } else if (state == Communication::Port::Disconnected) {
        removeRightMenu();
        setDisconnectedSize();
    }
}

bool MainWindow::initDevKitRighMenu()
{
    const Board::Meta board = port.getBoardInformation();
    const ApplicationMode mode = board.dkMode.getCurrentMode();
    if (mode == ApplicationMode::Audio) {
        replaceRightMenu(std::make_unique<AudioModeRightMenu>(this, *port.getCommStack(), board));
        return true;
    }
    if (mode != ApplicationMode::Haptic) {
        replaceRightMenu(std::make_unique<UnsupportedModeRightMenu>(this, board.dkMode.toString(mode)));
        return true;
    }

    const QPointer<AbstractRightMenu> previousPanel = rightMenu.get();
    std::unique_ptr<DeviceFactory> factory;
    try {
        factory = std::make_unique<DeviceFactory>(*port.getCommStack(), board);
    } catch (const std::exception& refusal) {
        qWarning("No Haptic panel for this board: %s", refusal.what());
        // The factory's box ran an event loop. A board that went meanwhile was tidied away by
        // its own state 0; a board still connected shows no panel, not an earlier board's.
        if (port.getState() == Communication::Port::Connected && previousPanel && rightMenu.get() == previousPanel) {
            removeRightMenu();
            setDisconnectedSize();
        }
        return false;
    }
    // New before old for both. The old panel leaves first; while it is taken apart its tabs
    // send nothing, so the old factory may go before the last of them.
    replaceRightMenu(std::make_unique<DevKitRightMenu>(*factory, this));
    deviceFactory = std::move(factory);
    return true;
}

void MainWindow::removeRightMenu()
{
    if (!rightMenu)
        return;
    mainLayout->removeWidget(rightMenu.get());
    retiredPanels.retire(std::move(rightMenu));
}

void MainWindow::replaceRightMenu(std::unique_ptr<AbstractRightMenu> panel)
{
    std::unique_ptr<AbstractRightMenu> previous = std::move(rightMenu);
    rightMenu = std::move(panel);
    if (previous)
        mainLayout->removeWidget(previous.get());
    retiredPanels.retire(std::move(previous));
}

void MainWindow::repositionWindow()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize extent = frameGeometry().size();
    const int x = extent.width() < available.width() ? available.x() + (available.width() - extent.width()) / 2
                                                     : available.x();
    const int y = extent.height() < available.height() ? available.y() + (available.height() - extent.height()) / 2
                                                       : available.y();
    move(x, y);
}

void MainWindow::setConnectedSize()
{
    setMinimumSize(connectedWidth, connectedHeight);
    resize(connectedWidth, connectedHeight);
    repositionWindow();
    showMaximized();
}

void MainWindow::setDisconnectedSize()
{
    showNormal();
    setMinimumSize(0, disconnectedHeight);
    resize(leftMenu->sizeHint().width() + 20, disconnectedHeight);
    repositionWindow();
}
