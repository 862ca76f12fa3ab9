#pragma once

#include "DeviceAttributes.h"
#include "SensingConfig.h"
#include "SensingFormValidator.h"
#include "sensing/SensingEventEntries.h"

#include <QGridLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;

namespace Sensing {

// Editor of one button event: detection type, threshold, hold time and stabilisation. A view of an
// EventEntries: it shows the rows' texts, choices and limits, paints an invalid entry red and hands
// the user's edits to the entries; it holds no state of its own and sends nothing.
class ConfigForm : public QGridLayout
{
    Q_OBJECT

public:
    // A form with entries of its own.
    ConfigForm(FormValidator formValidator, const Device::Attributes& attributes, QWidget* parent);
    // A form showing `entries`, which it does not own; building it changes nothing in them.
    ConfigForm(EventEntries& entries, QWidget* parent);
    ~ConfigForm() override;

    // Stops showing the entries and writing edits into them, for good: the form then holds none.
    void detachFromModel();

    void setValues(EventConfig config);
    // What the entries read; not validated.
    EventConfig getValues();
    // The threshold, hold-time, amplitude and period entries acceptable to their limits.
    bool isValid();
    void sensingTypeChanged(Type type);
    void sensingMethodChanged(HapticButtonType buttonType);

signals:
    void configurationValidity(bool isValid);

private:
    // One labelled entry of the form: title, combo box in an entry frame, optional unit.
    class Row
    {
    public:
        Row(EventEntries::Row entry, const QString& title, QWidget* parent);
        // An entry with a unit and limits, and so with a frame that shows its validity.
        static bool measured(EventEntries::Row entry);

        EventEntries::Row entry() const { return shownEntry; }
        void addToGrid(QGridLayout& grid, int row) const;
        void setVisible(bool visible);
        QComboBox* getCombobox() const { return comboBox; }
        // Takes the entry's text, choices, limits and validity, without reporting them as edits.
        void show(const EventEntries& entries);

    private:
        EventEntries::Row shownEntry;
        QLabel* titleLabel = nullptr;
        QLabel* unitLabel = nullptr;
        QComboBox* comboBox = nullptr;
        QFrame* entryFrame = nullptr;
        // The items last given to the box: an item the box added itself (Enter in an editable box)
        // stays until the entries offer other choices.
        QStringList shownChoices;
    };

    void setup(QWidget* parent);
    void showEntries();

    std::unique_ptr<EventEntries> ownEntries;
    QPointer<EventEntries> model;
    QLabel* title = nullptr;
    std::vector<Row> rows;
};

} // namespace Sensing
