#include "sensing/SensingConfigForm.h"

#include "widgets/EntryFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace Sensing {

namespace {

constexpr int int16Min = std::numeric_limits<int16_t>::min();
constexpr int int16Max = std::numeric_limits<int16_t>::max();
constexpr std::uint8_t slopeFeature = 3;
constexpr std::uint8_t activeSensingFeature = 4;
constexpr std::uint8_t autonomousSensingFeature = 5;

bool hasFeature(const Device::Attributes& attributes, std::uint8_t feature)
{
    return attributes.features.contains(static_cast<Device::SupportedFeatures>(feature));
}

template <typename T>
QStringList decimalTexts(const QList<T>& values)
{
    QStringList texts;
    for (T value : values)
        texts.append(QString::number(value));
    return texts;
}

// The key whose name is `text`, or the first enumerator when none is.
template <typename Key>
Key keyOf(const QMap<Key, QString>& names, const QString& text)
{
    return names.key(text, static_cast<Key>(0));
}

} // namespace

ConfigForm::Row::Row(const QString& title, const QString& unit, QWidget* parent)
{
    createWidgets(title, unit, parent);
}

void ConfigForm::Row::createWidgets(const QString& title, const QString& unit, QWidget* parent)
{
    titleLabel = new QLabel(title, parent);
    entryFrame = new QFrame(parent);
    entryFrame->setObjectName("entryFrame");
    auto* layout = new QHBoxLayout(entryFrame);
    layout->setContentsMargins(7, 4, 0, 4);
    layout->setSpacing(0);
    comboBox = new QComboBox;
    setChoices({}, true);
    layout->addWidget(comboBox, 0, Qt::AlignLeft);
    if (!unit.isEmpty()) {
        unitLabel = new QLabel(unit);
        unitLabel->setMinimumWidth(50);
        layout->addWidget(unitLabel);
    }
}

void ConfigForm::Row::addToGrid(QGridLayout& grid, int row)
{
    grid.addWidget(titleLabel, row, 0);
    grid.addWidget(entryFrame, row, 1);
}

void ConfigForm::Row::setChoices(QStringList choices, bool editable)
{
    comboBox->clear();
    if (choices.isEmpty()) {
        comboBox->setObjectName("SensingComboBoxNoItem");
        comboBox->setEditable(true);
        return;
    }
    comboBox->setObjectName("SensingComboBox");
    comboBox->addItems(choices);
    comboBox->setEditable(editable);
}

void ConfigForm::Row::setValidity(bool valid)
{
    paintEntryFrame(*entryFrame, valid);
}

void ConfigForm::Row::setVisible(bool visible)
{
    titleLabel->setVisible(visible);
    entryFrame->setVisible(visible);
}

void ConfigForm::Row::setValidator(QValidator* validator)
{
    if (comboBox->isEditable())
        comboBox->setValidator(validator);
}

bool ConfigForm::Row::isValid()
{
    return !comboBox->validator() || comboBox->lineEdit()->hasAcceptableInput();
}

QComboBox* ConfigForm::Row::getCombobox()
{
    return comboBox;
}

void ConfigForm::Row::setValue(const QString& text)
{
    comboBox->setCurrentText(text);
}

QString ConfigForm::Row::getValue()
{
    return comboBox->currentText();
}

void ConfigForm::Row::setUnit(const QString& unit)
{
    if (unitLabel)
        unitLabel->setText(unit);
}

ConfigForm::ConfigForm(FormValidator validator, const Device::Attributes& attributes, QWidget* parent)
    : QGridLayout()
    , formValidator(std::move(validator))
    , eventNames{{Press, "Press"}, {Release, "Release"}}
    , typeNames{{Threshold, "Threshold"}}
    , stabilisationTypeNames{{Constant, "Constant"}, {Sine, "Sine"}}
    , thresholdUnits{{Threshold, "mV   "}, {Slope, QString::fromUtf8("µV/ms")}}
    , title(new QLabel(parent))
    , typeRow("Type", "", parent)
    , thresholdRow("Threshold:", thresholdUnits.value(Threshold), parent)
    , holdTimeRow("Hold time:", QString::fromUtf8("µs"), parent)
    , stabilisationTypeRow("Stabilization  Type:", "", parent)
    , stabilisationPeriodRow("Stabilization Period:", "ms", parent)
    , stabilisationAmplitudeRow("Stabilization Amplitude:", "mV", parent)
    , thresholdValidator(int16Min, int16Max)
    , amplitudeValidator(int16Min, int16Max)
    , periodValidator(int16Min, int16Max)
    , holdTimeValidator(formValidator.holdTime.min, formValidator.holdTime.max)
{
    if (hasFeature(attributes, slopeFeature))
        typeNames.insert(Slope, "Slope");
    if (hasFeature(attributes, autonomousSensingFeature))
        sensingMethodChanged(AutonomousSensing);
    else if (hasFeature(attributes, activeSensingFeature))
        sensingMethodChanged(ActiveSensing);
    title->setObjectName("SensingFormTitle");
    setup();
    setHorizontalSpacing(20);
    setVerticalSpacing(10);
    setAlignment(Qt::AlignTop);
}

void ConfigForm::setup()
{
    typeRow.setChoices(typeNames.values(), false);
    if (typeNames.size() < 2)
        typeRow.setVisible(false);
    stabilisationTypeRow.setChoices(stabilisationTypeNames.values(), false);
    thresholdRow.setValidator(&thresholdValidator);
    stabilisationAmplitudeRow.setChoices(decimalTexts(formValidator.stabilisationAmplitude.suggested), true);
    stabilisationAmplitudeRow.setValidator(&amplitudeValidator);
    stabilisationPeriodRow.setValidator(&periodValidator);
    holdTimeRow.setChoices(decimalTexts(formValidator.holdTime.suggested), false);
    holdTimeRow.setValidator(&holdTimeValidator);

    connect(typeRow.getCombobox(), &QComboBox::currentTextChanged, this, &ConfigForm::typeTextChanged);
    for (Row* row : {&typeRow, &stabilisationTypeRow, &thresholdRow, &stabilisationAmplitudeRow,
                     &stabilisationPeriodRow, &holdTimeRow})
        connect(row->getCombobox(), &QComboBox::currentTextChanged, this, &ConfigForm::valueChanged);

    addWidget(title, 0, 0, 1, 2);
    typeRow.addToGrid(*this, 1);
    thresholdRow.addToGrid(*this, 2);
    holdTimeRow.addToGrid(*this, 3);
    stabilisationTypeRow.addToGrid(*this, 4);
    stabilisationAmplitudeRow.addToGrid(*this, 5);
    stabilisationPeriodRow.addToGrid(*this, 6);
}

void ConfigForm::typeTextChanged(const QString& text)
{
    sensingTypeChanged(keyOf(typeNames, text));
}

void ConfigForm::sensingTypeChanged(Type type)
{
    thresholdRow.setUnit(thresholdUnits.value(type));
    const FormValidator::Attribute<int> limits = formValidator.threshold.value(type);
    // The threshold travels as a signed 16-bit number: a wider range would let the board receive 0.
    thresholdValidator.setRange(std::max(limits.min, int16Min), std::min(limits.max, int16Max));
    thresholdRow.setChoices(decimalTexts(limits.suggested), true);
}

void ConfigForm::sensingMethodChanged(HapticButtonType buttonType)
{
    const FormValidator::Attribute<unsigned char> limits = formValidator.stabilisationPeriod.value(buttonType);
    periodValidator.setRange(limits.min, limits.max);
}

void ConfigForm::setValues(EventConfig config)
{
    event = config.event;
    title->setText(QString("Button %1").arg(eventNames.value(config.event)));
    typeRow.setValue(typeNames.value(config.type));
    thresholdRow.setValue(QString::number(config.threshold));
    holdTimeRow.setValue(QString::number(config.holdTime));
    stabilisationTypeRow.setValue(stabilisationTypeNames.value(config.stabilisationType));
    stabilisationAmplitudeRow.setValue(QString::number(config.stabilisationAmplitude));
    stabilisationPeriodRow.setValue(QString::number(config.stabilisationPeriod));
}

EventConfig ConfigForm::getValues()
{
    EventConfig config;
    config.event = event;
    config.type = keyOf(typeNames, typeRow.getValue());
    config.holdTime = holdTimeRow.getValue().toUShort(nullptr, 10);
    config.threshold = thresholdRow.getValue().toShort(nullptr, 10);
    config.stabilisationType = keyOf(stabilisationTypeNames, stabilisationTypeRow.getValue());
    config.stabilisationAmplitude = static_cast<int16_t>(stabilisationAmplitudeRow.getValue().toInt(nullptr, 10));
    config.stabilisationPeriod = static_cast<uint8_t>(stabilisationPeriodRow.getValue().toUInt(nullptr, 10));
    return config;
}

bool ConfigForm::isValid()
{
    bool valid = true;
    for (Row* row : {&thresholdRow, &holdTimeRow, &stabilisationAmplitudeRow, &stabilisationPeriodRow}) {
        const bool rowValid = row->isValid();
        row->setValidity(rowValid);
        valid = valid && rowValid;
    }
    return valid;
}

void ConfigForm::valueChanged(QString)
{
    emit configurationValidity(isValid());
}

} // namespace Sensing
