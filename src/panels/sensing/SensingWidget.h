#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "SensingConfig.h"
#include "SensingFormValidator.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace Sensing {
class ConfigForm;
}

// The sensing panel of a chip slot: the sensing mode the chip offers, one event form per button event
// of the chosen piezo's profile, and the chip's sleep. It reports whether all forms are valid and
// sends nothing itself.
class SensingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SensingWidget(const Device::Attributes& attributes, QWidget* parent = nullptr);

    // Index 0: the tab puts the sensing channel there.
    Sensing::Config getConfig();
    void setValues(Sensing::Config config);
    bool configIsValid();
    Sensing::HapticButtonType getButtonType();
    // The first call builds one form per event; later calls fill the forms there are.
    void setForms(QList<Sensing::EventConfig> events);

signals:
    void configurationValidity(bool isValid);
    void enableSleep();

public slots:
    void piezoSelectedChanged(PiezoModelEnum piezoModel);

private slots:
    void formConfigChanged();
    void sensingMethodChanged();

private:
    QWidget* createModeRow();
    bool offers(std::uint8_t feature) const;

    QGroupBox* formsBox;
    QHBoxLayout* formsLayout;
    QVBoxLayout* formsBoxLayout;
    QVBoxLayout* mainLayout;
    QMap<PiezoModelEnum, QList<Sensing::EventConfig>> piezoProfiles;
    QList<Sensing::ConfigForm*> forms;
    QComboBox* sensingModeComboBox;
    QPushButton* sleepButton;
    Device::Attributes attributes;
    Sensing::FormValidator formValidator;
};
