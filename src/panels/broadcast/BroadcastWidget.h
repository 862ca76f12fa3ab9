#pragma once

#include "RegisterMeta.h"

#include <QIntValidator>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The "Broadcast" box: which register of the chip the board reports periodically (chosen by
// address, in a number base of the user's choice), how often, and whether the board polls the
// chip's status. It sends nothing itself; its owner reads it and sends through a
// BroadcastController.
class BroadcastWidget : public QWidget
{
    Q_OBJECT

public:
    enum Base { Binary = 2, Decimal = 10, Hexadecimal = 16 };

    BroadcastWidget(const QList<Register::Meta>& registerMap, QWidget* parent);

    // 0 while the configuration may not be sent; otherwise the address as typed.
    unsigned int getRegisterAddress();
    // The period in ms; 0 when the rate entry is empty.
    unsigned int getBcRate();
    bool getEnable();
    // Whether the configuration may be sent: always while broadcasting is not ticked (switching
    // it off); while ticked, the address must name a register of the chip and the rate must lie
    // within 1 to 65535 ms.
    bool isRegValid();

signals:
    // After every change of the address, rate, base or "Enable BC".
    void sendConfig();
    void enableIcStatusPolling(int state);

private slots:
    void bcEnabled();

private:
    void changeNumberBase();
    void configEdited();
    void createLayout();
    void connectUI();

    unsigned int readAddress() const;
    bool rateIsValid();
    void markRow(QFrame* row, bool valid);
    QFrame* makeRow(QLabel* caption, QLineEdit* edit, QLabel* trailer);

    QGroupBox* groupBox;
    QVBoxLayout* mainLayout;
    QVBoxLayout* groupLayout;
    QComboBox* baseComboBox;
    QLineEdit* addressEdit;
    QLabel* registerNameLabel;
    QLineEdit* rateEdit;
    QLabel* addressLabel;
    QLabel* rateLabel;
    QLabel* unitLabel;
    QFrame* addressRow = nullptr;
    QFrame* rateRow = nullptr;
    int labelWidth = 115;
    int editWidth = 50;
    int nameWidth = 100;
    QList<Register::Meta> registerMap;
    QMap<QString, Base> baseMap;
    int rateMin = 1;
    int rateMax = 65535;
    QIntValidator rateValidator;
    QCheckBox* enableBox;
    QCheckBox* pollingBox;
    bool enabled = false;
    bool regValid = false;
    Base base = Hexadecimal;
};
