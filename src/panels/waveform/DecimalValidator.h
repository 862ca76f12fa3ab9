#pragma once

#include <QDoubleValidator>

namespace Waveform {

// A decimal entry that takes the comma a user may type for the decimal point: it becomes a point
// as it is typed, so the number reads the same whatever the keyboard's habit.
class DecimalValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    DecimalValidator(double bottom, double top, int decimals);

    State validate(QString& input, int& position) const override;
};

} // namespace Waveform
