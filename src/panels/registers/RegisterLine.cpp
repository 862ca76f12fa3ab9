/*
 * Builds one row per register: a read-only address box and one editor per field in the meta's
 * order, with each editor's stretch set by its bit count. Any edit re-validates every editor, and
 * Send is enabled only when all values fit. Send sums the editors' shifted values into one
 * register write. A value read from the chip disables Send again.
 */
#include "registers/RegisterLine.h"

#include <QMutexLocker>

#include <algorithm>

namespace Tabs {

RegisterLine::RegisterLine(const Register::Meta& meta, QWidget* parent)
    : QWidget(parent)
    , address(meta.address)
    , name(meta.name)
    , fields(meta.fields)
    , base(RegisterField::Hexadecimal)
    , nameLabel(meta.name)
    , addressEdit("0x" + QString::number(meta.address, 16).toUpper())
    , lineLayout(this)
    , fieldsLayout(&fieldsContainer)
    , sendButton("Send")
{
    nameLabel.setObjectName("RegisterName");
    nameLabel.setMargin(0);
    nameLabel.setFixedWidth(115);

    addressEdit.setObjectName("RegisterAddr");
    addressEdit.setAlignment(Qt::AlignCenter);
    addressEdit.setReadOnly(true);
    addressEdit.setFixedWidth(60);

    fieldsContainer.setFixedWidth(fieldsWidth);
    fieldsLayout.setContentsMargins(0, 0, 0, 0);
    fieldsLayout.setSpacing(5);

    sendButton.setObjectName("RegisterSendButton");
    // A hidden button keeps its room, so the field areas of all lines stay aligned.
    QSizePolicy keepRoom = sendButton.sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    sendButton.setSizePolicy(keepRoom);
    sendButton.setFixedWidth(75);
    sendButton.setEnabled(false);
    connect(&sendButton, &QPushButton::released, this, &RegisterLine::sendButtonPressed);

    lineLayout.addWidget(&nameLabel);
    lineLayout.addWidget(&addressEdit);
    lineLayout.addWidget(&fieldsContainer);
    lineLayout.addWidget(&sendButton);
    lineLayout.setContentsMargins(0, 0, 0, 0);

    for (const Register::Field& field : fields) {
        auto* editor = new RegisterField(field, RegisterField::Hexadecimal);
        fieldEditors.append(editor);
        // The stretch equals the field's bit count, so inside the fixed-width container an 8-bit
        // field gets twice the width of a 4-bit one.
        fieldsLayout.addWidget(editor, field.length);
        connect(editor, &RegisterField::updateDescriptionBoxSignal, this, &RegisterLine::updateDescriptionBox);
        connect(editor, &QLineEdit::textEdited, this, &RegisterLine::fieldEdited);
    }

    const bool anyWritable =
        std::any_of(fields.cbegin(), fields.cend(), [](const Register::Field& field) { return field.writable; });
    // A row whose fields are all read-only has nothing to send; its hidden button still keeps its
    // room.
    if (!anyWritable)
        sendButton.hide();
}

void RegisterLine::setBase(RegisterField::Base newBase)
{
    for (RegisterField* editor : qAsConst(fieldEditors))
        editor->setBase(newBase);
    // Parses with the old base, so this must run before base is updated below.
    const uint32_t shown = addressEdit.text().toUInt(nullptr, base);
    QString text = QString::number(shown, newBase).toUpper();
    if (newBase == RegisterField::Binary)
        text = text.rightJustified(4, '0');
    else if (newBase == RegisterField::Hexadecimal)
        text.prepend("0x");
    addressEdit.setText(text);
    base = newBase;
}

void RegisterLine::setValue(unsigned int registerValue)
{
    for (RegisterField* editor : qAsConst(fieldEditors)) {
        editor->setValue(registerValue);
        // Refreshes each editor's overflow mark for the value just shown.
        editor->validateValue();
    }
    sendButton.setEnabled(false);
}

void RegisterLine::updateSendButtonState(bool enable)
{
    sendButton.setEnabled(enable);
}

void RegisterLine::updateDescriptionBox(Register::Field field)
{
    emit updateDescriptionBoxSignal(field);
}

void RegisterLine::fieldEdited(const QString&)
{
    bool allFit = true;
    // Every editor is checked, none skipped after a failure, so each one's mark is current.
    for (RegisterField* editor : qAsConst(fieldEditors))
        allFit = editor->validateValue() && allFit;
    sendButton.setEnabled(allFit);
}

void RegisterLine::sendButtonPressed()
{
    uint32_t value = 0;
    {
        QMutexLocker lock(&mutex);
        for (const RegisterField* editor : qAsConst(fieldEditors))
            value += editor->getValue();
    }
    // Send stays disabled until the next edit passes validation.
    sendButton.setEnabled(false);
    emit sendRegisterSignal(Register::Data{address, value});
}

} // namespace Tabs
