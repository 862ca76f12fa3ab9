#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "SensingConfig.h"
#include "sensing/SensingEventEntries.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Sensing {

// What a chip slot's sensing panel holds, without its widgets: the sensing mode among those the
// chip offers, one event form per button event of the chosen piezo's profile, whether the sleep
// button is offered and whether the panel takes input. A panel widget shows one of these and
// writes its edits into it.
class Entries : public QObject
{
    Q_OBJECT

public:
    explicit Entries(const Device::Attributes& attributes, QObject* parent = nullptr);
    ~Entries() override;

    // Index 0: the slot puts the sensing channel there.
    Config getConfig() const;
    // Chooses the configuration's mode when the chip offers it, then fills the forms.
    void setValues(const Config& config);
    bool configIsValid() const;
    // The mode chosen; autonomous sensing when the chip offers no mode to choose.
    HapticButtonType getButtonType() const;
    // The first call with events builds one form per event; later calls fill the forms there are.
    void setForms(const QList<EventConfig>& events);
    void piezoSelectedChanged(PiezoModelEnum piezoModel);

    // The modes the chip offers, in the order a panel lists them.
    QList<QPair<QString, HapticButtonType>> modes() const;
    int modeIndex() const { return chosenMode; }
    // The user's choice; an index out of range changes nothing.
    void setModeIndex(int index);
    bool sleepShown() const { return sleepOn; }
    int formCount() const;
    EventEntries& form(int index) const;
    // The panel takes input only while sensing is the slot's trigger.
    bool panelEnabled() const { return enabled; }
    void setPanelEnabled(bool on);

signals:
    // A form's row or the mode changed; carries configIsValid() at that moment.
    void configurationValidity(bool isValid);
    // Anything the panel shows changed, forms built included.
    void entriesChanged();

private:
    std::unique_ptr<EventEntries> createForm();
    void setSleepShown(bool on);

    const Device::Attributes chip;
    QList<QPair<QString, HapticButtonType>> modeList;
    std::vector<std::unique_ptr<EventEntries>> forms;
    int chosenMode = -1;
    bool sleepOn = false;
    bool enabled = false;
};

} // namespace Sensing
