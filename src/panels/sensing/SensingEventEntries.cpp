#include "sensing/SensingEventEntries.h"

#include "sensing/SensingFeatures.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Sensing {

namespace {

constexpr int int16Min = std::numeric_limits<int16_t>::min();
constexpr int int16Max = std::numeric_limits<int16_t>::max();
const QMap<Event, QString>& eventNames()
{
    static const QMap<Event, QString> names{{Press, "Press"}, {Release, "Release"}};
    return names;
}

const QMap<StabilisationType, QString>& stabilisationTypeNames()
{
    static const QMap<StabilisationType, QString> names{{Constant, "Constant"}, {Sine, "Sine"}};
    return names;
}

const QMap<Type, QString>& thresholdUnits()
{
    static const QMap<Type, QString> units{{Threshold, "mV   "}, {Slope, QString::fromUtf8("µV/ms")}};
    return units;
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

EventEntries::EventEntries(FormValidator validator, const Device::Attributes& attributes, QObject* parent)
    : QObject(parent)
    , formValidator(std::move(validator))
    , typeNames{{Sensing::Threshold, "Threshold"}}
    , thresholdValidator(int16Min, int16Max)
    , amplitudeValidator(int16Min, int16Max)
    , periodValidator(int16Min, int16Max)
    , holdTimeValidator(formValidator.holdTime.min, formValidator.holdTime.max)
{
    if (attributes.offers(slopeFeature))
        typeNames.insert(Slope, "Slope");
    // The period starts with the autonomous limits on a chip that has them, whichever mode its
    // panel shows first; the panel changes them only when its mode changes.
    if (attributes.offers(autonomousSensingFeature))
        sensingMethodChanged(AutonomousSensing);
    else if (attributes.offers(activeSensingFeature))
        sensingMethodChanged(ActiveSensing);
    // Filled before anything reacts to the type: the threshold offers no suggestion and keeps the
    // full 16-bit range until the type changes.
    fill(Type, typeNames.values(), false);
    fill(StabilisationType, stabilisationTypeNames().values(), false);
    setValidator(Threshold, &thresholdValidator);
    fill(StabilisationAmplitude, decimalTexts(formValidator.stabilisationAmplitude.suggested), true);
    setValidator(StabilisationAmplitude, &amplitudeValidator);
    setValidator(StabilisationPeriod, &periodValidator);
    // With suggestions the hold time is a fixed choice, and a fixed choice carries no validator.
    fill(HoldTime, decimalTexts(formValidator.holdTime.suggested), false);
    setValidator(HoldTime, &holdTimeValidator);
    rows[Threshold].unit = thresholdUnits().value(Sensing::Threshold);
    rows[HoldTime].unit = QString::fromUtf8("µs");
    rows[StabilisationAmplitude].unit = "mV";
    rows[StabilisationPeriod].unit = "ms";
}

void EventEntries::setValues(const EventConfig& config)
{
    event = config.event;
    const QString title = QString("Button %1").arg(eventNames().value(config.event));
    if (heading != title) {
        heading = title;
        emit entriesChanged();
    }
    setText(Type, typeNames.value(config.type));
    setText(Threshold, QString::number(config.threshold));
    setText(HoldTime, QString::number(config.holdTime));
    setText(StabilisationType, stabilisationTypeNames().value(config.stabilisationType));
    setText(StabilisationAmplitude, QString::number(config.stabilisationAmplitude));
    setText(StabilisationPeriod, QString::number(config.stabilisationPeriod));
}

EventConfig EventEntries::getValues() const
{
    EventConfig config;
    config.event = event;
    config.type = keyOf(typeNames, text(Type));
    config.holdTime = text(HoldTime).toUShort(nullptr, 10);
    config.threshold = text(Threshold).toShort(nullptr, 10);
    config.stabilisationType = keyOf(stabilisationTypeNames(), text(StabilisationType));
    config.stabilisationAmplitude = static_cast<int16_t>(text(StabilisationAmplitude).toInt(nullptr, 10));
    config.stabilisationPeriod = static_cast<uint8_t>(text(StabilisationPeriod).toUInt(nullptr, 10));
    return config;
}

bool EventEntries::isValid() const
{
    return rowValid(Threshold) && rowValid(HoldTime) && rowValid(StabilisationAmplitude)
           && rowValid(StabilisationPeriod);
}

void EventEntries::sensingTypeChanged(Sensing::Type type)
{
    setUnit(Threshold, thresholdUnits().value(type));
    const FormValidator::Attribute<int> limits = formValidator.threshold.value(type);
    // The threshold travels as a signed 16-bit number: a wider range would let the board receive 0.
    setRange(thresholdValidator, std::max(limits.min, int16Min), std::min(limits.max, int16Max));
    setChoices(Threshold, decimalTexts(limits.suggested), true);
}

void EventEntries::sensingMethodChanged(HapticButtonType buttonType)
{
    const FormValidator::Attribute<unsigned char> limits = formValidator.stabilisationPeriod.value(buttonType);
    setRange(periodValidator, limits.min, limits.max);
}

QString EventEntries::title() const
{
    return heading;
}

QString EventEntries::text(Row row) const
{
    return rows[row].text;
}

void EventEntries::setText(Row row, const QString& text)
{
    if (!rows[row].editable && !rows[row].choices.contains(text))
        return;
    assignText(row, text);
}

QStringList EventEntries::choices(Row row) const
{
    return rows[row].choices;
}

bool EventEntries::editable(Row row) const
{
    return rows[row].editable;
}

bool EventEntries::shown(Row row) const
{
    return row != Type || typeNames.size() > 1;
}

bool EventEntries::rowValid(Row row) const
{
    const RowState& state = rows[row];
    if (!state.validator)
        return true;
    QString copy = state.text;
    int position = copy.size();
    return state.validator->validate(copy, position) == QValidator::Acceptable;
}

const QValidator* EventEntries::validator(Row row) const
{
    return rows[row].validator;
}

QString EventEntries::unit(Row row) const
{
    return rows[row].unit;
}

// Before anything listens: the row shows its first choice, as a box does once given items.
void EventEntries::fill(Row row, const QStringList& choices, bool editable)
{
    rows[row].choices = choices;
    rows[row].text = choices.value(0);
    setEditable(row, choices.isEmpty() || editable);
}

// As a box cleared and given new items, each text change reported as the box reported it: removing
// its items empties the text (a box that had none keeps what was typed), the first item added
// becomes the text. A row without choices takes any text.
void EventEntries::setChoices(Row row, const QStringList& choices, bool editable)
{
    if (!rows[row].choices.isEmpty())
        assignText(row, QString());
    if (rows[row].choices != choices) {
        rows[row].choices = choices;
        emit entriesChanged();
    }
    if (!choices.isEmpty())
        assignText(row, choices.first());
    setEditable(row, choices.isEmpty() || editable);
}

void EventEntries::setEditable(Row row, bool on)
{
    if (rows[row].editable == on)
        return;
    rows[row].editable = on;
    emit entriesChanged();
}

void EventEntries::setValidator(Row row, const QIntValidator* validator)
{
    if (rows[row].editable)
        rows[row].validator = validator;
}

// Every actual change of a row's text, as a box's currentTextChanged.
void EventEntries::assignText(Row row, const QString& text)
{
    if (rows[row].text == text)
        return;
    rows[row].text = text;
    if (row == Type)
        sensingTypeChanged(keyOf(typeNames, text));
    emit configurationValidity(isValid());
    emit entriesChanged();
}

void EventEntries::setUnit(Row row, const QString& unit)
{
    if (rows[row].unit == unit)
        return;
    rows[row].unit = unit;
    emit entriesChanged();
}

void EventEntries::setRange(QIntValidator& validator, int min, int max)
{
    if (validator.bottom() == min && validator.top() == max)
        return;
    validator.setRange(min, max);
    emit entriesChanged();
}

} // namespace Sensing
