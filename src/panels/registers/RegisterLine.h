#pragma once

#include "RegisterData.h"
#include "RegisterMeta.h"
#include "registers/RegisterField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMutex>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

namespace Tabs {

// One row of the Registers tab: the register's name and address, one editor per bit field
// (most significant on the left, each as wide as its share of bits) and a "Send" button that
// assembles the register value from the fields.
class RegisterLine : public QWidget
{
    Q_OBJECT

public:
    RegisterLine(const Register::Meta& meta, QWidget* parent);

    // Switches the field editors and the address to another base; Send keeps its state.
    void setBase(RegisterField::Base newBase);
    // Shows a value read from the chip; Send stays disabled until the user edits a field.
    void setValue(unsigned int registerValue);
    void updateSendButtonState(bool enable);

signals:
    void updateDescriptionBoxSignal(Register::Field field);
    void sendRegisterSignal(Register::Data data);

private slots:
    void updateDescriptionBox(Register::Field field);
    void fieldEdited(const QString& text);
    void sendButtonPressed();

private:
    static constexpr int fieldsWidth = 430;

    uint32_t address;
    QString name;
    QList<Register::Field> fields;
    uint8_t base;
    QLabel nameLabel;
    QLineEdit addressEdit;
    QList<RegisterField*> fieldEditors;
    QHBoxLayout lineLayout;
    QWidget fieldsContainer;
    QHBoxLayout fieldsLayout;
    QPushButton sendButton;
    QMutex mutex;
};

} // namespace Tabs
