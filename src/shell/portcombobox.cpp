#include "portcombobox.h"

PortComboBox::PortComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void PortComboBox::showPopup()
{
    // Receivers are connected directly: the list is rebuilt before it opens.
    emit sigRefreshComPorts();
    QComboBox::showPopup();
}
