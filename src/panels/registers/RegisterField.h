#pragma once

#include "RegisterMeta.h"

#include <QLineEdit>
#include <QRegExp>

#include <cstdint>

class QMouseEvent;

namespace Tabs {

// Editor of one bit field of a register, in binary, decimal or hexadecimal. It takes only the
// digits of its base, and no more of them than the field's largest value needs; a value too
// large for the field's bits sets the dynamic property "overflow" for the style sheet.
class RegisterField : public QLineEdit
{
    Q_OBJECT

public:
    // The values are the radices themselves.
    enum Base { Binary = 2, Decimal = 10, Hexadecimal = 16 };

    RegisterField(const Register::Field& field, Base base);

    // The value shown, in place in the register (shifted by the field's position); text that
    // does not parse counts as 0.
    uint32_t getValue() const;
    // Shows this field's bits of a whole register value.
    void setValue(uint32_t registerValue);
    // Shows `value` itself.
    void setTextWith(uint32_t value);
    void setBase(Base newBase);
    // Installs the base's validator, for as many digits as the field's largest value needs or
    // as the text holds, whichever is more.
    void setRegExp(Base base);
    // Updates "overflow"; true when the value fits into the field.
    bool validateValue();
    void changeOverflowState(bool valid);
    void setTooltipStr();

signals:
    void updateDescriptionBoxSignal(Register::Field field);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    uint32_t shownValue() const;
    // The value as this base writes it: upper case, binary padded to the field's width.
    QString formatted(uint32_t value) const;
    void setOverflow(bool overflow);

    Register::Field field;
    uint32_t maxValue;
    int digits;
    Base base;
    QRegExp regExp;
};

} // namespace Tabs

Q_DECLARE_METATYPE(Register::Field)
