#include "CommunicationPortWidget.h"

#include "portDiscovery.h"
#include "simulatedPorts.h"

#include <QSerialPortInfo>

namespace Communication {

namespace {

const QString noDeviceText = QStringLiteral("No Serial Device");

QString itemText(const QString& portName)
{
    return QStringLiteral("Tamrel DevKit (") + portName + QStringLiteral(") ");
}

// Every serial port of the system as Qt lists it, then the simulated boards, which Qt does not
// list; both are reached through the same road once picked.
QStringList systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    for (const SimulatedPort& simulated : announcedSimulatedPorts())
        if (!names.contains(simulated.name))
            names << simulated.name;
    return names;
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

    refreshCOMPortMenu();
    refreshTimer.start(refreshIntervalMs);
}

void PortWidget::refreshCOMPortMenu()
{
    // Asked first, before anything is touched: the box about a missing PortProbe runs an event
    // loop in which the timer refreshes again.
    const QStringList boardNames = getTamrelDeviceCOMPorts(DeviceType::DevKit);
    ports.clear();
    for (const QString& name : systemPortNames())
        if (boardNames.contains(name, Qt::CaseSensitive))
            ports << name;

    const QString previousText = comboBox.currentText();
    comboBox.clear();
    for (const QString& name : ports)
        comboBox.addItem(QIcon(), itemText(name));
    if (ports.isEmpty())
        comboBox.addItem(QIcon(), noDeviceText);

    const int previousIndex = comboBox.findText(previousText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBox.setCurrentIndex(previousIndex >= 0 ? previousIndex : 0);
    connectionButton.setEnabled(!ports.isEmpty());
}

void PortWidget::connectionButtonReleased()
{
    refreshCOMPortMenu();
    const QString action = connectionButton.text();
    if (action == disconnectText || action == cancelText) {
        port.disconnect();
        return;
    }
    const int index = comboBox.currentIndex();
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
        comboBox.setEnabled(false);
        connectionButton.setText(cancelText);
        break;
    case Port::Connected:
        comboBox.setEnabled(false);
        connectionButton.setText(disconnectText);
        break;
    }
}

} // namespace Communication
