#pragma once

#include "DeviceAttributes.h"
#include "SensingConfig.h"
#include "SensingFormValidator.h"

#include <QIntValidator>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace Sensing {

// What one button event's form holds, without its widgets: detection type, threshold, hold time
// and stabilisation as the texts of its rows, with the choices each row offers and the limits it
// is checked against. A form widget shows one of these and writes its edits into it.
class EventEntries : public QObject
{
    Q_OBJECT

public:
    enum Row { Type, Threshold, HoldTime, StabilisationType, StabilisationAmplitude, StabilisationPeriod };

    EventEntries(FormValidator formValidator, const Device::Attributes& attributes, QObject* parent = nullptr);

    void setValues(const EventConfig& config);
    // What the rows read; not validated.
    EventConfig getValues() const;
    // The threshold, hold-time, amplitude and period rows acceptable to their limits.
    bool isValid() const;
    // A new detection type offers its own thresholds: the threshold row starts again at the first.
    void sensingTypeChanged(Sensing::Type type);
    void sensingMethodChanged(HapticButtonType buttonType);

    // "Button Press" or "Button Release"; empty until values were set.
    QString title() const;
    QString text(Row row) const;
    // A row with fixed choices takes only one of them; a text a row already has does nothing.
    void setText(Row row, const QString& text);
    QStringList choices(Row row) const;
    bool editable(Row row) const;
    // The type row shows only when the chip offers more than one detection type.
    bool shown(Row row) const;
    bool rowValid(Row row) const;
    // For the form's line edits: what may be typed at all; null for a row without limits.
    const QValidator* validator(Row row) const;
    QString unit(Row row) const;

signals:
    // A row's text changed; carries isValid() at that moment.
    void configurationValidity(bool isValid);
    // Anything the form shows changed.
    void entriesChanged();

private:
    // What a row's box holds. A row takes a validator only while it is editable, as only an
    // editable box has the line edit that carries one.
    struct RowState {
        QString text;
        QStringList choices;
        bool editable = true;
        const QIntValidator* validator = nullptr;
        QString unit;
    };

    void fill(Row row, const QStringList& choices, bool editable);
    void setChoices(Row row, const QStringList& choices, bool editable);
    void setEditable(Row row, bool on);
    void setValidator(Row row, const QIntValidator* validator);
    void assignText(Row row, const QString& text);
    void setUnit(Row row, const QString& unit);
    void setRange(QIntValidator& validator, int min, int max);

    FormValidator formValidator;
    QMap<Sensing::Type, QString> typeNames;
    std::array<RowState, StabilisationPeriod + 1> rows;
    Event event = Press;
    QString heading;
    QIntValidator thresholdValidator;
    QIntValidator amplitudeValidator;
    QIntValidator periodValidator;
    QIntValidator holdTimeValidator;
};

} // namespace Sensing
