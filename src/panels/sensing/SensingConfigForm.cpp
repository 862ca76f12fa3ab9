/*
 * Builds a grid form of labelled combo boxes over an EventEntries and keeps the two in step. Each
 * Row holds a title label and a frame with a combo box and, for measured entries, a unit label.
 * setup places the rows under a title and connects them. Edits go from each box's
 * currentTextChanged into the model's setText. Changes come back through the model's
 * entriesChanged into showEntries, which refreshes every row with the box's signals blocked. The
 * model pointer is guarded, so each call does nothing or returns a default once the model is
 * detached or destroyed.
 */
#include "sensing/SensingConfigForm.h"

#include "widgets/EntryFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace Sensing {

ConfigForm::Row::Row(EventEntries::Row entry, const QString& title, QWidget* parent)
    : shownEntry(entry)
{
    titleLabel = new QLabel(title, parent);
    entryFrame = new QFrame(parent);
    entryFrame->setObjectName("entryFrame");
    auto* layout = new QHBoxLayout(entryFrame);
    layout->setContentsMargins(7, 4, 0, 4);
    layout->setSpacing(0);
    // An empty editable box until it shows its entry.
    comboBox = new QComboBox;
    comboBox->setObjectName("SensingComboBoxNoItem");
    comboBox->setEditable(true);
    // The box is created without a parent; adding it to the frame's layout makes the frame its
    // parent.
    layout->addWidget(comboBox, 0, Qt::AlignLeft);
    // Only entries with limits get a unit label; for Type and StabilisationType unitLabel stays
    // null, which show() checks before using it.
    if (measured(entry)) {
        unitLabel = new QLabel;
        unitLabel->setMinimumWidth(50);
        layout->addWidget(unitLabel);
    }
}

bool ConfigForm::Row::measured(EventEntries::Row entry)
{
    return entry != EventEntries::Type && entry != EventEntries::StabilisationType;
}

void ConfigForm::Row::addToGrid(QGridLayout& grid, int row) const
{
    grid.addWidget(titleLabel, row, 0);
    grid.addWidget(entryFrame, row, 1);
}

void ConfigForm::Row::setVisible(bool visible)
{
    titleLabel->setVisible(visible);
    entryFrame->setVisible(visible);
}

void ConfigForm::Row::show(const EventEntries& entries)
{
    // Without the blocker, clear() and setCurrentText would reach the model's setText through the
    // lambda in setup, as if the user had typed them.
    const QSignalBlocker quiet(comboBox);
    const QStringList choices = entries.choices(shownEntry);
    // Rebuilding the items only when the list differs keeps what the box holds between refreshes;
    // the object name follows whether there are items.
    if (choices != shownChoices) {
        comboBox->clear();
        comboBox->setObjectName(choices.isEmpty() ? "SensingComboBoxNoItem" : "SensingComboBox");
        comboBox->addItems(choices);
        shownChoices = choices;
    }
    const bool editable = entries.editable(shownEntry);
    if (comboBox->isEditable() != editable)
        comboBox->setEditable(editable);
    // The box gets a validator only while editable, as the entries hold one only for editable
    // rows.
    if (editable && comboBox->validator() != entries.validator(shownEntry))
        comboBox->setValidator(entries.validator(shownEntry));
    const QString text = entries.text(shownEntry);
    if (comboBox->currentText() != text)
        comboBox->setCurrentText(text);
    if (unitLabel)
        unitLabel->setText(entries.unit(shownEntry));
    if (measured(shownEntry))
        paintEntryFrame(*entryFrame, entries.rowValid(shownEntry));
}

ConfigForm::ConfigForm(FormValidator formValidator, const Device::Attributes& attributes, QWidget* parent)
    : ownEntries(std::make_unique<EventEntries>(std::move(formValidator), attributes))
    , model(ownEntries.get())
{
    setup(parent);
}

ConfigForm::ConfigForm(EventEntries& entries, QWidget* parent)
    : model(&entries)
{
    setup(parent);
}

ConfigForm::~ConfigForm() = default;

void ConfigForm::setup(QWidget* parent)
{
    title = new QLabel(parent);
    title->setObjectName("SensingFormTitle");
    // Created in the order the form has always created them, which is the focus order; kept in the
    // order of the entries, which is the order of the grid.
    for (auto [entry, text] : {std::make_pair(EventEntries::Type, "Type"),
                               std::make_pair(EventEntries::Threshold, "Threshold:"),
                               std::make_pair(EventEntries::HoldTime, "Hold time:"),
                               std::make_pair(EventEntries::StabilisationType, "Stabilization  Type:"),
                               std::make_pair(EventEntries::StabilisationPeriod, "Stabilization Period:"),
                               std::make_pair(EventEntries::StabilisationAmplitude, "Stabilization Amplitude:")})
        rows.emplace_back(entry, text, parent);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.entry() < b.entry(); });

    addWidget(title, 0, 0, 1, 2);
    for (Row& row : rows) {
        // Grid row 0 holds the title, so entry n sits at row n+1: Type at 1, StabilisationPeriod
        // at 6.
        row.addToGrid(*this, row.entry() + 1);
        // The type row stays hidden when the chip offers a single detection type.
        if (!model->shown(row.entry()))
            row.setVisible(false);
    }
    setHorizontalSpacing(20);
    setVerticalSpacing(10);
    setAlignment(Qt::AlignTop);

    // The first fill runs before the boxes are connected, so the initial texts are never sent back
    // as edits.
    showEntries();
    for (const Row& row : rows) {
        const EventEntries::Row entry = row.entry();
        connect(row.getCombobox(), &QComboBox::currentTextChanged, this, [this, entry](const QString& text) {
            // This connection outlives detachFromModel, so the lambda checks the model itself.
            if (model)
                model->setText(entry, text);
        });
    }
    // Any model change repaints the whole form; the validity signal is relayed unchanged.
    connect(model, &EventEntries::entriesChanged, this, &ConfigForm::showEntries);
    connect(model, &EventEntries::configurationValidity, this, &ConfigForm::configurationValidity);
}

void ConfigForm::showEntries()
{
    if (!model)
        return;
    title->setText(model->title());
    for (Row& row : rows)
        row.show(*model);
}

void ConfigForm::detachFromModel()
{
    if (!model)
        return;
    // Drops every connection from the model to this form; owned entries stay alive in ownEntries.
    disconnect(model, nullptr, this, nullptr);
    model = nullptr;
}

void ConfigForm::setValues(EventConfig config)
{
    if (model)
        model->setValues(config);
}

EventConfig ConfigForm::getValues()
{
    // A detached form reads a default EventConfig and reports itself valid.
    return model ? model->getValues() : EventConfig{};
}

bool ConfigForm::isValid()
{
    return !model || model->isValid();
}

void ConfigForm::sensingTypeChanged(Type type)
{
    if (model)
        model->sensingTypeChanged(type);
}

void ConfigForm::sensingMethodChanged(HapticButtonType buttonType)
{
    if (model)
        model->sensingMethodChanged(buttonType);
}

} // namespace Sensing
