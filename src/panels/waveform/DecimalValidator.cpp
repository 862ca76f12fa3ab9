#include "waveform/DecimalValidator.h"

#include <QLocale>

namespace Waveform {

DecimalValidator::DecimalValidator(double bottom, double top, int decimals)
    : QDoubleValidator(bottom, top, decimals, nullptr)
{
    setNotation(QDoubleValidator::StandardNotation);
    // The program reads the entries with QString::toFloat, which knows only the point.
    setLocale(QLocale::c());
}

QValidator::State DecimalValidator::validate(QString& input, int& position) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(input, position);
}

} // namespace Waveform
