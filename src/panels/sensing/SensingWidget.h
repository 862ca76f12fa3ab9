#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "SensingConfig.h"
#include "sensing/SensingEntries.h"

#include <QList>
#include <QPointer>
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
// of the chosen piezo's profile, and the chip's sleep. A view of a Sensing::Entries: it shows the
// mode, the forms and the sleep offer, hands the user's edits to the entries and sends nothing itself.
class SensingWidget : public QWidget
{
    Q_OBJECT

public:
    // A panel with entries of its own; it starts disabled, as they do.
    explicit SensingWidget(const Device::Attributes& attributes, QWidget* parent = nullptr);
    // A panel showing `entries`, which it does not own; building it changes nothing in them.
    explicit SensingWidget(Sensing::Entries& entries, QWidget* parent = nullptr);

    // What the panel shows; valid while those entries live and the panel has not let go of them.
    Sensing::Entries& entries();
    // Stops showing the entries and handing them the user's edits, its forms too, for good: the
    // panel then holds none.
    void detachFromModel();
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
    void showEntries();

private:
    void setup();
    QWidget* createModeRow();
    void createForms();

    QPointer<Sensing::Entries> model;
    QGroupBox* formsBox = nullptr;
    QHBoxLayout* formsLayout = nullptr;
    QVBoxLayout* formsBoxLayout = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QList<Sensing::ConfigForm*> forms;
    QComboBox* sensingModeComboBox = nullptr;
    QPushButton* sleepButton = nullptr;
    // The entries' enabled state last shown: a panel disabled or enabled by hand keeps that until
    // the entries' own state changes.
    bool shownEnabled = false;
};
