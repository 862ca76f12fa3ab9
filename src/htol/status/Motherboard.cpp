#include "status/Motherboard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int cardHeight = 90;
// Wide enough for the column titles ("IC_ERROR_OVV") in the card's small type, which leave the
// third column the rest: at this width it still shows a six-digit total whole.
constexpr int cardWidth = 160;
constexpr int fieldMaxLength = 6;
constexpr int fieldMinimumWidth = 20;
constexpr unsigned int countDivisor = 1;
// Output errors come in far greater numbers than the others.
constexpr unsigned int outputDivisor = 100;
constexpr unsigned int firstErrorComponent = 225;

const QString labelObjectName = QStringLiteral("MbLabel");
const QString fieldObjectName = QStringLiteral("MbLineEdit");

// Totals beyond 32 bits are held at the ends of the range, so they stay deep red instead of
// wrapping round to white.
int saturated(qint64 total)
{
    return static_cast<int>(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString colorSheet(uint8_t component)
{
    return QStringLiteral("background-color: rgb(255,%1, %1);").arg(component);
}

// Below this component the red is too deep for dark text; the style sheet then writes white.
constexpr uint8_t deepRedBelow = 160;

void tint(QLineEdit* field, uint8_t component)
{
    field->setProperty("deepRed", component < deepRedBelow);
    field->setStyleSheet(colorSheet(component));
}

// A total longer than a field's six characters is shown in thousands, millions or billions (the
// tool tip keeps every digit): cut to six characters it would show a wrong number.
QString cardText(qint64 total)
{
    const QString decimal = QString::number(total);
    if (decimal.size() <= fieldMaxLength)
        return decimal;
    const char suffixes[] = {'k', 'M', 'G', 'T', 'P', 'E'};
    double scaled = double(total) / 1e3;
    int unit = 0;
    // 999999 is "1.0M", not "1000k".
    while (std::abs(std::round(scaled)) >= 1000 && unit + 1 < int(sizeof(suffixes))) {
        scaled /= 1e3;
        ++unit;
    }
    return QString::number(scaled, 'f', std::abs(scaled) < 99.95 ? 1 : 0) + QLatin1Char(suffixes[unit]);
}

void showTotal(QLineEdit* field, qint64 total)
{
    field->setText(cardText(total));
    field->setToolTip(QString::number(total));
}

} // namespace

Motherboard::Motherboard(int mbNo, int dutNo)
{
    createUI(mbNo, dutNo);
    connect(this, &QPushButton::released, this, &Motherboard::toggleUI);
    resetValue();
}

void Motherboard::setupLabel(QLabel*& label, const QString& text, const QString& objectName,
                             Qt::Alignment alignment, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    label = new QLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(alignment);
    label->setSizePolicy(horizontal, vertical);
}

void Motherboard::setupLineEdit(QLineEdit*& lineEdit, const QString& text, bool readOnly, int maxLength,
                                const QString& objectName, QSizePolicy::Policy horizontal,
                                QSizePolicy::Policy vertical)
{
    lineEdit = new QLineEdit(text);
    lineEdit->setReadOnly(readOnly);
    lineEdit->setMaxLength(maxLength);
    lineEdit->setObjectName(objectName);
    lineEdit->setSizePolicy(horizontal, vertical);
}

void Motherboard::createUI(int mbNo, int dutNo)
{
    setFixedHeight(cardHeight);
    setFixedWidth(cardWidth);
    idUI(mbNo, dutNo);
    labelUI();
    errorUI();
    layoutUI();
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setObjectName(QStringLiteral("MbButton"));
    setCheckable(true);
    setChecked(true);
}

void Motherboard::idUI(int mbNo, int dutNo)
{
    setupLabel(idLabel, QStringLiteral("MB %1.%2").arg(mbNo).arg(dutNo), labelObjectName, Qt::AlignCenter,
               QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void Motherboard::labelUI()
{
    const auto make = [](QLabel*& label, const char* text) {
        setupLabel(label, QString::fromLatin1(text), labelObjectName, Qt::AlignLeft, QSizePolicy::MinimumExpanding,
                   QSizePolicy::MinimumExpanding);
    };
    make(ovvLabel, "IC_ERROR_OVV");
    make(ovtLabel, "IC_ERROR_OVT");
    make(stateLabel, "State");
    make(fifoLabel, "Fifo");
    make(outputLabel, "Output");
    make(spiLabel, "Spi");
}

void Motherboard::errorUI()
{
    for (QLineEdit** field : {&ovvField, &ovtField, &stateField, &fifoField, &outputField, &spiField}) {
        setupLineEdit(*field, QStringLiteral("0"), true, fieldMaxLength, fieldObjectName,
                      QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        // Without it a field claims its full size hint and the column titles overlap.
        (*field)->setMinimumWidth(fieldMinimumWidth);
    }
}

void Motherboard::layoutUI()
{
    grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(idLabel, 0, 0, 1, 3);
    grid->addWidget(spiLabel, 1, 0);
    grid->addWidget(outputLabel, 1, 1);
    grid->addWidget(stateLabel, 1, 2);
    grid->addWidget(spiField, 2, 0);
    grid->addWidget(outputField, 2, 1);
    grid->addWidget(stateField, 2, 2);
    grid->addWidget(ovvLabel, 3, 0);
    grid->addWidget(ovtLabel, 3, 1);
    grid->addWidget(fifoLabel, 3, 2);
    grid->addWidget(ovvField, 4, 0);
    grid->addWidget(ovtField, 4, 1);
    grid->addWidget(fifoField, 4, 2);
    // The two IC_ERROR titles are the long ones; State and Fifo take less.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 3);
}

void Motherboard::toggleUI()
{
    const bool checked = isChecked();
    for (QWidget* part : std::initializer_list<QWidget*>{idLabel, ovvLabel, ovtLabel, stateLabel, fifoLabel,
                                                         outputLabel, spiLabel, ovvField, ovtField, stateField,
                                                         fifoField, outputField, spiField})
        part->setEnabled(checked);
    emit motherBoardCardToggle(checked);
}

void Motherboard::updateFields(const HtolScStatus& status)
{
    if (!isChecked())
        return;
    totals.icErrorOvv += status.icErrorOvv;
    totals.icErrorOvt += status.icErrorOvt;
    totals.state += status.state;
    totals.fifo += status.fifo;
    totals.spi += status.spi;
    totals.output += status.output;
}

void Motherboard::refresh()
{
    updateColors();
    showTotal(ovvField, totals.icErrorOvv);
    showTotal(ovtField, totals.icErrorOvt);
    showTotal(stateField, totals.state);
    showTotal(fifoField, totals.fifo);
    showTotal(outputField, totals.output);
    showTotal(spiField, totals.spi);
}

void Motherboard::resetValue()
{
    totals = HtolScStatus();
    for (QLineEdit* field : {ovvField, ovtField, stateField, fifoField, outputField, spiField})
        field->setText(QStringLiteral("0"));
}

bool Motherboard::isDutEnabled() const
{
    return isChecked();
}

HtolScStatus Motherboard::getScStatus() const
{
    return totals;
}

uint8_t Motherboard::calculateColorAbsolute(int value, unsigned int divisor)
{
    if (value <= 0 || divisor == 0)
        return 255;
    const unsigned int scaled = static_cast<unsigned int>(value) / divisor;
    const unsigned int component = scaled >= 255 ? 0 : 255 - scaled;
    return static_cast<uint8_t>(std::min(component, firstErrorComponent));
}

void Motherboard::updateColors()
{
    if (!isChecked())
        return;
    tint(ovvField, calculateColorAbsolute(saturated(totals.icErrorOvv), countDivisor));
    tint(ovtField, calculateColorAbsolute(saturated(totals.icErrorOvt), countDivisor));
    tint(stateField, calculateColorAbsolute(saturated(totals.state), countDivisor));
    tint(fifoField, calculateColorAbsolute(saturated(totals.fifo), countDivisor));
    tint(outputField, calculateColorAbsolute(saturated(totals.output), outputDivisor));
    tint(spiField, calculateColorAbsolute(saturated(totals.spi), countDivisor));
}
