#include "registers/RegisterField.h"

#include <QRegExpValidator>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Tabs {

RegisterField::RegisterField(const Register::Field& field, Base base)
    : field(field)
    , maxValue(static_cast<uint32_t>(std::pow(2.0, field.length) - 1.0))
    , digits(0)
    , base(base)
{
    setAlignment(Qt::AlignCenter);
    setText(QString::number(field.defaultValue, base));
    setReadOnly(!field.writable);
    setObjectName(field.writable ? "Activated" : "Deactivated");
    const uint32_t value = shownValue();
    digits = QString::number(maxValue, base).size();
    setMaxLength(digits);
    setTextWith(value);
    setRegExp(base);
    setTooltipStr();
}

uint32_t RegisterField::shownValue() const
{
    bool ok = false;
    const uint32_t value = text().toUInt(&ok, base);
    return ok ? value : 0;
}

uint32_t RegisterField::getValue() const
{
    return shownValue() << field.position;
}

void RegisterField::setValue(uint32_t registerValue)
{
    setTextWith((registerValue >> field.position) & maxValue);
    // A read value always fits: the room widened for an overflowing entry goes back.
    if (maxLength() != digits)
        setRegExp(base);
}

void RegisterField::setTextWith(uint32_t value)
{
    setText(formatted(value));
}

QString RegisterField::formatted(uint32_t value) const
{
    QString text = QString::number(value, base).toUpper();
    if (base == Binary)
        text = text.rightJustified(digits, '0');
    return text;
}

void RegisterField::setBase(Base newBase)
{
    const uint32_t value = shownValue();
    base = newBase;
    digits = QString::number(maxValue, base).size();
    // An entry too large for the field keeps all its digits (and its mark): cut to the field's
    // width it would turn into a smaller value that fits, which nobody typed and which the line
    // would then send.
    setMaxLength(std::max(digits, formatted(value).size()));
    setTextWith(value);
    setRegExp(base);
}

void RegisterField::setRegExp(Base base)
{
    const int room = std::max(digits, text().size());
    setMaxLength(room);
    const QString n = QString::number(room);
    switch (base) {
    case Binary:
        regExp = QRegExp("^[01]{0," + n + "}$");
        break;
    case Decimal:
        regExp = QRegExp("^\\d{0," + n + "}$");
        break;
    case Hexadecimal:
        regExp = QRegExp("^[0-9a-fA-F]{0," + n + "}$");
        break;
    }
    // The editor takes ownership; the previous validator goes with it.
    const QValidator* previous = validator();
    setValidator(new QRegExpValidator(regExp, this));
    delete previous;
}

bool RegisterField::validateValue()
{
    const bool overflow = shownValue() > maxValue;
    setOverflow(overflow);
    return !overflow;
}

void RegisterField::changeOverflowState(bool valid)
{
    setOverflow(!valid);
}

void RegisterField::setOverflow(bool overflow)
{
    // Polishing matches every rule of the style sheet again: a whole read-back of a chip's
    // registers would cost that for each of its few hundred fields, nearly all unchanged.
    const QVariant previous = property("overflow");
    if (previous.isValid() && previous.toBool() == overflow)
        return;
    setProperty("overflow", overflow);
    // Style-sheet rules that select on a dynamic property are matched only when polishing.
    style()->unpolish(this);
    style()->polish(this);
}

void RegisterField::setTooltipStr()
{
    QString bits = QString::number(field.position);
    if (field.length > 1)
        bits = QString::number(field.position + field.length - 1) + ":" + bits;
    setToolTip(field.name + " [Bit " + bits + "]");
}

void RegisterField::mousePressEvent(QMouseEvent* event)
{
    emit updateDescriptionBoxSignal(field);
    QLineEdit::mousePressEvent(event);
}

} // namespace Tabs
