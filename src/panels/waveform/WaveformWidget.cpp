/*
 * Builds the editor's rows of labelled frames, one line edit or editable combo box per entry, and
 * keeps them in step with an Entries model. Each text change of an edit goes to forwardEdit, which
 * writes it into the model. The model's entriesChanged then drives showEntries, which copies the
 * texts, the frame validity, the stabilisation frame's visibility and the FIFO box back from the
 * model. It changes only what differs, so a write-back settles after one round. The model is held
 * by a QPointer, so once it is gone or detached the public methods other than entries() do nothing
 * or return a default.
 */
#include "waveform/WaveformWidget.h"

#include "widgets/EntryFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Waveform {

namespace {

constexpr int entrySpacing = 5;
constexpr int rowSpacing = 1;
constexpr int entryMargin = 10;

} // namespace

// The new entries get this view as their parent after the delegating constructor has run, so they
// are deleted with it; the other constructor leaves them with their owner.
WaveformWidget::WaveformWidget(const Device::Attributes& attributes, bool lite, QWidget* parent)
    : WaveformWidget(*new Entries(attributes, lite), parent)
{
    // Entries of its own go with the view.
    model->setParent(this);
}

WaveformWidget::WaveformWidget(Entries& entries, QWidget* parent)
    : QWidget(parent)
    , model(&entries)
{
    // buildLayout already seeds each line edit with the model's text, and showEntries brings the
    // combo boxes to the model's texts before any edit is connected.
    buildLayout();
    // Shown before the edits are wired, so that building the view writes nothing back.
    showEntries();
    connectEntries();
    setEnabled(true);
}

Entries& WaveformWidget::entries()
{
    // Q_ASSERT checks only in debug builds, so callers must know the model still exists.
    Q_ASSERT(model);
    return *model;
}

void WaveformWidget::detachFromModel()
{
    if (!model)
        return;
    // Removes the model's connections to this view; the edits' connections stay and meet the null
    // pointer in forwardEdit.
    disconnect(model, nullptr, this, nullptr);
    model = nullptr;
}

void WaveformWidget::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("Waveform"));
    group->setObjectName("SynthesizerGroupBox");
    outer->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(10);
    groupLayout->setContentsMargins(10, 10, 10, 10);

    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(rowSpacing);
    // Minimum widths are given in characters: five for the voltages and frequency, three for
    // cycles and stabilisation.
    QLineEdit* vMinEdit = createLineEdit(Entries::VMin, 5);
    QLineEdit* vMaxEdit = createLineEdit(Entries::VMax, 5);
    QComboBox* frequencyBox = createComboBox(Entries::Frequency, 5);
    QComboBox* cyclesBox = createComboBox(Entries::Cycles, 3);
    QComboBox* stabilizationBox = createComboBox(Entries::Stabilization, 3);
    // frames is indexed by entry, and showEntries paints and hides frames through it, so every
    // entry's frame must be stored here before showEntries runs.
    frames[Entries::VMin] = createEntryFrame(*firstRow, {createLabel("Vmin: "), vMinEdit, createLabel("V")});
    firstRow->addSpacing(entrySpacing);
    frames[Entries::VMax] = createEntryFrame(*firstRow, {createLabel("Vmax: "), vMaxEdit, createLabel("V")});
    firstRow->addSpacing(entrySpacing);
    frames[Entries::Frequency] =
        createEntryFrame(*firstRow, {createLabel("Frequency: "), frequencyBox, createLabel("Hz")});
    firstRow->addSpacing(entrySpacing);
    frames[Entries::Cycles] = createEntryFrame(*firstRow, {createLabel("Cycles: "), cyclesBox});
    firstRow->addSpacing(entrySpacing);
    frames[Entries::Stabilization] =
        createEntryFrame(*firstRow, {createLabel("Stabilization: "), stabilizationBox, createLabel("ms")});
    firstRow->addStretch(100);
    groupLayout->addLayout(firstRow);

    // The lite form keeps the second row's values without showing it.
    auto* secondRowHolder = new QWidget;
    auto* secondRow = new QHBoxLayout(secondRowHolder);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(rowSpacing);
    QComboBox* samplingRateBox = createComboBox(Entries::SamplingRate, 4);
    fifoModeBox = createCheckBox("Fifo Mode ");
    frames[Entries::SamplingRate] =
        createEntryFrame(*secondRow, {createLabel("Sampling Rate: "), samplingRateBox, createLabel("kSa/s")});
    secondRow->addStretch(0);
    // The FIFO box gets a frame too, but the frame is not stored, so it is never painted for
    // validity.
    createEntryFrame(*secondRow, {fifoModeBox});
    groupLayout->addWidget(secondRowHolder);
    // The row is hidden, not removed: its edits still exist and stay connected, so showEntries and
    // forwardEdit treat all six entries alike.
    secondRowHolder->setVisible(!model->isLite());
}

void WaveformWidget::connectEntries()
{
    // buildLayout fills every slot of edits, because each entry gets either a line edit or a combo
    // box; this loop depends on that.
    for (int entry = 0; entry < Entries::entryCount; ++entry)
        connect(edits[entry], &QLineEdit::textChanged, this, [this, entry] { forwardEdit(Entries::Entry(entry)); });
    // Setting the box from showEntries also emits toggled, but by then the model holds that value
    // and setFifoMode returns without emitting.
    connect(fifoModeBox, &QCheckBox::toggled, this, [this](bool on) {
        if (model)
            model->setFifoMode(on);
    });
    // The view is the context: a view that goes first takes these along, and so do entries that go first.
    connect(model, &Entries::entriesChanged, this, &WaveformWidget::showEntries);
    connect(model, &Entries::configChanged, this, &WaveformWidget::configChanged);
}

QFrame* WaveformWidget::createEntryFrame(QLayout& layout, const std::vector<QWidget*>& widgets)
{
    auto* frame = new QFrame;
    frame->setObjectName("entryFrame");
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(entryMargin, entryMargin, entryMargin, entryMargin);
    // Spacing inside a frame copies its row's spacing, which is 1 pixel for both rows.
    frameLayout->setSpacing(layout.spacing());
    for (QWidget* widget : widgets)
        frameLayout->addWidget(widget);
    layout.addWidget(frame);
    return frame;
}

QLabel* WaveformWidget::createLabel(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setObjectName("SynthesizerLabel");
    return label;
}

QCheckBox* WaveformWidget::createCheckBox(const char* text)
{
    return new QCheckBox(QString::fromUtf8(text));
}

QLineEdit* WaveformWidget::createLineEdit(Entries::Entry entry, int chars)
{
    auto* edit = new QLineEdit(model->text(entry));
    edit->setObjectName("SynthesizerLineEdit");
    // The minimum width is the character count times the font's average character width.
    edit->setMinimumWidth(chars * edit->fontMetrics().averageCharWidth());
    edit->setValidator(model->validator(entry));
    // A voltage the device does not let the user change is shown read-only rather than hidden.
    edit->setReadOnly(!model->editable(entry));
    edits[entry] = edit;
    return edit;
}

// The list starts on the item the entries started with, whatever they read now; showEntries puts the text in.
QComboBox* WaveformWidget::createComboBox(Entries::Entry entry, int minContents)
{
    auto* combo = new QComboBox;
    combo->setObjectName("SynthesizerComboBox");
    combo->setMinimumContentsLength(minContents);
    combo->setEditable(true);
    combo->insertItems(0, model->choices(entry));
    combo->setCurrentIndex(Entries::defaultChoice(entry));
    combo->setValidator(model->validator(entry));
    // The combo box's own line edit is stored, so text signals and showText handle it like a plain
    // edit; showText finds the combo box again through the edit's parent.
    edits[entry] = combo->lineEdit();
    return combo;
}

void WaveformWidget::showEntries()
{
    if (!model)
        return;
    for (int index = 0; index < Entries::entryCount; ++index) {
        const auto entry = Entries::Entry(index);
        showText(entry);
        paintEntryFrame(*frames[entry], model->entryValid(entry));
    }
    QFrame* stabilizationFrame = frames[Entries::Stabilization];
    // isHidden equal to stabilizationShown means the frame shows the opposite of what the model
    // says; only then is its visibility changed.
    if (stabilizationFrame->isHidden() == model->stabilizationShown())
        stabilizationFrame->setVisible(model->stabilizationShown());
    if (fifoModeBox->isChecked() != model->fifoMode())
        fifoModeBox->setChecked(model->fifoMode());
}

// Only a text that differs is set: the edit's own change signal must not come back as a new edit.
void WaveformWidget::showText(Entries::Entry entry)
{
    QLineEdit* edit = edits[entry];
    const QString text = model->text(entry);
    if (edit->text() == text)
        return;
    // An editable combo box's text is set through setCurrentText, which writes its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()))
        combo->setCurrentText(text);
    else
        edit->setText(text);
}

void WaveformWidget::forwardEdit(Entries::Entry entry)
{
    if (!model)
        return;
    QLineEdit* edit = edits[entry];
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    // For example, typing "1,5" into Vmin stores "1.5". entriesChanged then makes showText put
    // "1.5" into the edit, whose textChanged calls back here with a text the model already holds,
    // so setText drops it and the round ends.
    model->setText(entry, typed);
    // The entries may have rewritten what was typed (a comma becomes a point): the cursor stays
    // where the user left it.
    if (edit->text() != typed)
        edit->setCursorPosition(cursor);
}

Config WaveformWidget::getConfig()
{
    // Without a model, the view reports a default-constructed Config.
    return model ? model->getConfig() : Config{};
}

void WaveformWidget::setLiteSynthesizerConfig(Config config)
{
    if (model)
        model->setLiteSynthesizerConfig(config);
}

bool WaveformWidget::configIsValid()
{
    // A view without a model reports its configuration as invalid.
    return model && model->configIsValid();
}

void WaveformWidget::piezoSelectedChanged(PiezoModelEnum piezo)
{
    if (model)
        model->piezoSelectedChanged(piezo);
}

void WaveformWidget::activateStabilization(bool on)
{
    if (model)
        model->activateStabilization(on);
}

int WaveformWidget::getMinMilliVolt()
{
    // Without a model, the voltages read as 0 mV.
    return model ? model->getMinMilliVolt() : 0;
}

int WaveformWidget::getMaxMilliVolt()
{
    return model ? model->getMaxMilliVolt() : 0;
}

void WaveformWidget::setMinMilliVolt(int mV)
{
    if (model)
        model->setMinMilliVolt(mV);
}

void WaveformWidget::setMaxMilliVolt(int mV)
{
    if (model)
        model->setMaxMilliVolt(mV);
}

} // namespace Waveform
