/*
 * Holds a slot's sensing panel state: the modes the chip offers, the chosen mode, one EventEntries
 * per button event, and the sleep and enabled flags. Forms are built once from the first event
 * list, whether it comes from setValues or a piezo profile; later lists only refill them. Each
 * form's entriesChanged is relayed as is, and its validity as a fresh check of all forms.
 */
#include "sensing/SensingEntries.h"

#include "sensing/SensingFeatures.h"

#include <algorithm>

namespace Sensing {

Entries::Entries(const Device::Attributes& attributes, QObject* parent)
    : QObject(parent)
    , chip(attributes)
{
    // Active sensing is listed before autonomous, so with both offered the first mode is active.
    if (chip.offers(activeSensingFeature))
        modeList.append({"Active Sensing", ActiveSensing});
    if (chip.offers(autonomousSensingFeature))
        modeList.append({"Autonomous Sensing", AutonomousSensing});
    // A list with items selects its first one.
    chosenMode = modeList.isEmpty() ? -1 : 0;
    // Sleep starts shown whenever autonomous sensing is offered, whichever mode is first;
    // setModeIndex updates it from then on.
    sleepOn = chip.offers(autonomousSensingFeature);
}

Entries::~Entries() = default;

Config Entries::getConfig() const
{
    Config config;
    config.index = 0;
    config.mode = getButtonType();
    for (const std::unique_ptr<EventEntries>& form : forms)
        config.events.append(form->getValues());
    return config;
}

void Entries::setValues(const Config& config)
{
    for (int index = 0; index < modeList.size(); ++index) {
        // A mode the chip does not offer leaves the chosen mode as it was.
        if (modeList[index].second == config.mode) {
            setModeIndex(index);
            break;
        }
    }
    setForms(config.events);
}

bool Entries::configIsValid() const
{
    // True when there are no forms.
    return std::all_of(forms.begin(), forms.end(),
                       [](const std::unique_ptr<EventEntries>& form) { return form->isValid(); });
}

HapticButtonType Entries::getButtonType() const
{
    return chosenMode < 0 ? AutonomousSensing : modeList[chosenMode].second;
}

void Entries::setForms(const QList<EventConfig>& events)
{
    // Example: a first list of two events builds two forms. A later list of three fills those two,
    // and a list of one refills only the first, leaving the second as it was.
    if (forms.empty() && !events.isEmpty()) {
        for (int index = 0; index < events.size(); ++index)
            forms.push_back(createForm());
        emit entriesChanged();
    }
    // A board may report more events than the forms the piezo profile built: the surplus is dropped.
    const int filled = std::min(events.size(), formCount());
    for (int index = 0; index < filled; ++index)
        forms[static_cast<std::size_t>(index)]->setValues(events[index]);
}

std::unique_ptr<EventEntries> Entries::createForm()
{
    auto form = std::make_unique<EventEntries>(chip.sensingForm, chip);
    connect(form.get(), &EventEntries::configurationValidity, this,
            [this] { emit configurationValidity(configIsValid()); });
    connect(form.get(), &EventEntries::entriesChanged, this, &Entries::entriesChanged);
    return form;
}

void Entries::piezoSelectedChanged(PiezoModelEnum piezoModel)
{
    // A piezo without a profile changes nothing.
    if (chip.piezoSensingProfiles.contains(piezoModel))
        setForms(chip.piezoSensingProfiles.value(piezoModel));
}

QList<QPair<QString, HapticButtonType>> Entries::modes() const
{
    return modeList;
}

void Entries::setModeIndex(int index)
{
    if (index < 0 || index >= modeList.size() || index == chosenMode)
        return;
    chosenMode = index;
    emit entriesChanged();
    // The sleep and the period limits depend on the mode only where autonomous sensing is offered.
    if (chip.offers(autonomousSensingFeature)) {
        const HapticButtonType mode = getButtonType();
        setSleepShown(mode == AutonomousSensing);
        for (const std::unique_ptr<EventEntries>& form : forms)
            form->sensingMethodChanged(mode);
    }
    // Emitted last, after the period limits have moved, so it reflects the new mode's limits.
    emit configurationValidity(configIsValid());
}

void Entries::setSleepShown(bool on)
{
    if (sleepOn == on)
        return;
    sleepOn = on;
    emit entriesChanged();
}

int Entries::formCount() const
{
    return static_cast<int>(forms.size());
}

EventEntries& Entries::form(int index) const
{
    // at() throws std::out_of_range for an index past the last form.
    return *forms.at(static_cast<std::size_t>(index));
}

void Entries::setPanelEnabled(bool on)
{
    if (enabled == on)
        return;
    enabled = on;
    emit entriesChanged();
}

} // namespace Sensing
