#pragma once

#include <QComboBox>

// A combo box that asks for its list to be rebuilt just before the list opens, so the user
// always picks from what is attached now.
class PortComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PortComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void sigRefreshComPorts();
};
