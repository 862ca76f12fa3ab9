#pragma once

#include "DeviceAttributes.h"
#include "SensingConfig.h"
#include "SensingFormValidator.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QMap>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QValidator;

namespace Sensing {

// Editor of one button event: detection type, threshold, hold time and stabilisation. It offers the
// chip's suggested values, bounds the entries and paints an invalid one red; it sends nothing.
class ConfigForm : public QGridLayout
{
    Q_OBJECT

public:
    // One labelled entry of the form: title, combo box in an entry frame, optional unit.
    class Row
    {
    public:
        Row(const QString& title, const QString& unit, QWidget* parent);

        void addToGrid(QGridLayout& grid, int row);
        void setChoices(QStringList choices, bool editable);
        void setValidity(bool valid);
        void setVisible(bool visible);
        void setValidator(QValidator* validator);
        bool isValid();
        QComboBox* getCombobox();
        void setValue(const QString& text);
        QString getValue();
        void setUnit(const QString& unit);

    private:
        void createWidgets(const QString& title, const QString& unit, QWidget* parent);

        QLabel* titleLabel = nullptr;
        QLabel* unitLabel = nullptr;
        QComboBox* comboBox = nullptr;
        QFrame* entryFrame = nullptr;
    };

    ConfigForm(FormValidator formValidator, const Device::Attributes& attributes, QWidget* parent);

    void setValues(EventConfig config);
    // What the entries show; not validated.
    EventConfig getValues();
    // Validates and paints the threshold, hold-time, amplitude and period entries.
    bool isValid();
    void sensingTypeChanged(Type type);
    void sensingMethodChanged(HapticButtonType buttonType);

signals:
    void configurationValidity(bool isValid);

private slots:
    void valueChanged(QString text);

private:
    void setup();
    void typeTextChanged(const QString& text);

    FormValidator formValidator;
    QMap<Event, QString> eventNames;
    QMap<Type, QString> typeNames;
    QMap<StabilisationType, QString> stabilisationTypeNames;
    QMap<Type, QString> thresholdUnits;
    QLabel* title;
    Row typeRow;
    Row thresholdRow;
    Row holdTimeRow;
    Row stabilisationTypeRow;
    Row stabilisationPeriodRow;
    Row stabilisationAmplitudeRow;
    Event event = Press;
    QIntValidator thresholdValidator;
    QIntValidator amplitudeValidator;
    QIntValidator periodValidator;
    QIntValidator holdTimeValidator;
};

} // namespace Sensing
