#pragma once

#include "BoardPortWatcher.h"
#include "CommunicationPort.h"
#include "portcombobox.h"

#include <QFrame>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace Communication {

// The connection panel: the development kits attached right now, and one button that connects
// to the chosen one, cancels an identification in progress or disconnects. While no board is
// connected the list is refreshed every second, and also whenever it opens and at every press.
// A refresh never waits for the listing: the list shown stays until a complete answer
// replaces it, so a press always acts on what the user sees.
class PortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PortWidget(Port& port, QWidget* parent = nullptr);

private slots:
    void connectionButtonReleased();
    void refreshCOMPortMenu();
    void connectionStatus(Communication::Port::State state);

private:
    void showBoards(const QStringList& boardPorts);

    Port& port;
    BoardPortWatcher watcher{DeviceType::DevKit};
    QFrame frame;
    PortComboBox comboBox;
    QPushButton connectionButton;
    QVBoxLayout mainLayout;
    QVBoxLayout frameLayout;
    // The names of the listed ports, item i of comboBox standing for entry i. By name, since
    // a simulated board's port has no serial port information of its own.
    QStringList ports;
    QTimer refreshTimer;
    const int refreshIntervalMs = 1000;
    const QString disconnectText = QStringLiteral("Disconnect from port");
    const QString connectText = QStringLiteral("Connect to port");
    const QString cancelText = QStringLiteral("Cancel");
};

} // namespace Communication
