/*
 * Builds the connection panel and keeps its port list and button in step with the watcher and the
 * port's state. The constructor wires the button, the combo box's refresh request, the port's
 * status, the one-second timer and the watcher's answer to the slots. Each refresh only asks the
 * watcher, whose boardPortsListed answer later reaches showBoards. The button's text decides what
 * a press does, and connectionStatus sets that text and stops or restarts the timer.
 */
#include "CommunicationPortWidget.h"

#include "firstPaint.h"

namespace Communication {

namespace {

const QString noDeviceText = QStringLiteral("No Serial Device");

QString itemText(const QString& portName)
{
    return QStringLiteral("Tamrel DevKit (") + portName + QStringLiteral(") ");
}

} // namespace

PortWidget::PortWidget(Port& port, QWidget* parent)
    : QWidget(parent)
    , port(port)
{
    connectionButton.setText(connectText);
    setLayout(&mainLayout);
    mainLayout.addWidget(&frame, 0);
    mainLayout.setContentsMargins(0, 0, 0, 0);
    frame.setLayout(&frameLayout);
    frame.setObjectName(QStringLiteral("CommPortViewFrame"));

    comboBox.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    frameLayout.addWidget(&comboBox, 1);
    frameLayout.addWidget(&connectionButton, 1);
    comboBox.setObjectName(QStringLiteral("MenuComboBox"));
    connectionButton.setObjectName(QStringLiteral("MenuButton"));
    frameLayout.setContentsMargins(0, 0, 0, 0);
    frameLayout.setSpacing(0);

    connect(&connectionButton, &QPushButton::released, this, &PortWidget::connectionButtonReleased);
    connect(&comboBox, &PortComboBox::sigRefreshComPorts, this, &PortWidget::refreshCOMPortMenu);
    connect(&port, &Port::connectionStatus, this, &PortWidget::connectionStatus);
    connect(&refreshTimer, &QTimer::timeout, this, &PortWidget::refreshCOMPortMenu);
    connect(&watcher, &BoardPortWatcher::boardPortsListed, this, &PortWidget::showBoards);

    // With the combo box still empty, the early return in showBoards is skipped, so this fills in
    // the single no-device item and disables the button.
    showBoards({});
    refreshTimer.start(refreshIntervalMs);
    // The first listing waits until the panel shows: start-up paints before it looks for boards.
    afterFirstPaint(*this, [this] { refreshCOMPortMenu(); });
}

void PortWidget::refreshCOMPortMenu()
{
    watcher.refresh();
}

void PortWidget::showBoards(const QStringList& boardPorts)
{
    // An unchanged answer leaves the list alone, open or not.
    if (comboBox.count() > 0 && boardPorts == ports)
        return;
    ports = boardPorts;
    const QString previousText = comboBox.currentText();
    comboBox.clear();
    for (const QString& name : ports)
        comboBox.addItem(QIcon(), itemText(name));
    if (ports.isEmpty())
        comboBox.addItem(QIcon(), noDeviceText);

    // The selection follows the port by its item text: if COM3 was chosen and is still listed, now
    // at index 1, index 1 is chosen; otherwise the first item is.
    const int previousIndex = comboBox.findText(previousText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBox.setCurrentIndex(previousIndex >= 0 ? previousIndex : 0);
    // With no boards, the only item is the no-device text, and a press on it could not connect.
    connectionButton.setEnabled(!ports.isEmpty());
}

void PortWidget::connectionButtonReleased()
{
    const QString action = connectionButton.text();
    // The same button cancels and disconnects, and a refresh follows so the list is current again.
    if (action == disconnectText || action == cancelText) {
        port.disconnect();
        refreshCOMPortMenu();
        return;
    }
    const int index = comboBox.currentIndex();
    // The no-device item sits at index 0 while ports is empty, so this check lets a press on it do
    // nothing.
    if (index >= 0 && index < ports.size())
        port.connectTo(ports.at(index), nullptr);
}

void PortWidget::connectionStatus(Port::State state)
{
    switch (state) {
    case Port::Disconnected:
        refreshTimer.start(refreshIntervalMs);
        comboBox.setEnabled(true);
        connectionButton.setText(connectText);
        break;
    case Port::Identifying:
    case Port::FirmwareReceived:
        refreshTimer.stop();
        // The list stands still while a board is being connected.
        watcher.discard();
        comboBox.setEnabled(false);
        connectionButton.setText(cancelText);
        break;
    // The timer is not touched here, so it stays as the identifying states left it.
    case Port::Connected:
        comboBox.setEnabled(false);
        connectionButton.setText(disconnectText);
        break;
    }
}

} // namespace Communication
