#include "mainwindow.h"

#include "LeftMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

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
}

MainWindow::~MainWindow()
{
    // The central area is a member: take it back from the window so that it (with the left
    // menu) goes before the port the menu refers to, and only once.
    takeCentralWidget();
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

void MainWindow::setDisconnectedSize()
{
    showNormal();
    setMinimumSize(0, disconnectedHeight);
    resize(leftMenu->sizeHint().width() + 20, disconnectedHeight);
    repositionWindow();
}
