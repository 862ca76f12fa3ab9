#pragma once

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
// connected the list is rebuilt every second, whenever it opens and before every press.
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
    Port& port;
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
