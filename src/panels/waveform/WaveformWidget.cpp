#include "waveform/WaveformWidget.h"

#include "piezoProfile.h"
#include "widgets/EntryFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Waveform {

namespace {

constexpr int entrySpacing = 5;
constexpr int rowSpacing = 1;
constexpr int entryMargin = 10;
constexpr int fifoMode = 2;

QString voltText(double volts)
{
    return QString::number(volts, 'f', 2);
}

// Half a millivolt rounds up, toward positive infinity.
int milliVolts(const QLineEdit* edit)
{
    return edit ? static_cast<int>(std::floor(edit->text().toDouble() * 1000.0 + 0.5)) : 0;
}

QLineEdit* lineEditOf(QWidget* entry)
{
    if (auto* combo = qobject_cast<QComboBox*>(entry))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(entry);
}

} // namespace

WaveformWidget::WaveformWidget(const Device::Attributes& attributes, bool lite, QWidget* parent)
    : QWidget(parent)
    , vMin(attributes.vMin)
    , vMax(attributes.vMax)
    , vMaxPreset(attributes.vMaxPresetCap)
    , minEditable(attributes.vMinEditable)
    , maxEditable(attributes.vMaxEditable)
    , vMinValidator(vMin, vMax, voltDecimals)
    , vMaxValidator(vMin, vMax, voltDecimals)
    , lite(lite)
{
    buildLayout();
    connectEntries();
    setEnabled(true);
    setLiteSynthesizerConfig(attributes.defaultWaveform);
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
    vMinEdit = createLineEdit(voltText(vMin), &vMinValidator, 5);
    vMinEdit->setReadOnly(!minEditable);
    vMaxEdit = createLineEdit(voltText(vMax), &vMaxValidator, 5);
    vMaxEdit->setReadOnly(!maxEditable);
    frequencyBox = createComboBox(&frequencyItems, &frequencyValidator, frequencyDefaultIndex, 5);
    cyclesBox = createComboBox(&cyclesItems, &cyclesValidator, cyclesDefaultIndex, 3);
    stabilizationBox = createComboBox(&stabilizationItems, &stabilizationValidator, stabilizationDefaultIndex, 3);
    createEntryFrame(*firstRow, {createLabel("Vmin: "), vMinEdit, createLabel("V")});
    firstRow->addSpacing(entrySpacing);
    createEntryFrame(*firstRow, {createLabel("Vmax: "), vMaxEdit, createLabel("V")});
    firstRow->addSpacing(entrySpacing);
    createEntryFrame(*firstRow, {createLabel("Frequency: "), frequencyBox, createLabel("Hz")});
    firstRow->addSpacing(entrySpacing);
    createEntryFrame(*firstRow, {createLabel("Cycles: "), cyclesBox});
    firstRow->addSpacing(entrySpacing);
    stabilizationFrame = createEntryFrame(*firstRow, {createLabel("Stabilization: "), stabilizationBox, createLabel("ms")});
    firstRow->addStretch(100);
    groupLayout->addLayout(firstRow);

    // The lite form keeps the second row's values without showing it.
    auto* secondRowHolder = new QWidget;
    auto* secondRow = new QHBoxLayout(secondRowHolder);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(rowSpacing);
    samplingRateBox = createComboBox(&samplingRateItems, &samplingRateValidator, samplingRateDefaultIndex, 4);
    fifoModeBox = createCheckBox("Fifo Mode ");
    createEntryFrame(*secondRow, {createLabel("Sampling Rate: "), samplingRateBox, createLabel("kSa/s")});
    secondRow->addStretch(0);
    createEntryFrame(*secondRow, {fifoModeBox});
    groupLayout->addWidget(secondRowHolder);
    secondRowHolder->setVisible(!lite);
}

void WaveformWidget::connectEntries()
{
    connect(vMinEdit, &QLineEdit::textChanged, this, &WaveformWidget::configEdited);
    connect(vMaxEdit, &QLineEdit::textChanged, this, &WaveformWidget::configEdited);
    for (QComboBox* combo : {frequencyBox, cyclesBox, stabilizationBox, samplingRateBox})
        connect(combo, &QComboBox::currentTextChanged, this, &WaveformWidget::configEdited);
}

QFrame* WaveformWidget::createEntryFrame(QLayout& layout, const std::vector<QWidget*>& widgets)
{
    auto* frame = new QFrame;
    frame->setObjectName("entryFrame");
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(entryMargin, entryMargin, entryMargin, entryMargin);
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

QLineEdit* WaveformWidget::createLineEdit(QString text, const QValidator* validator, int chars)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName("SynthesizerLineEdit");
    edit->setMinimumWidth(chars * edit->fontMetrics().averageCharWidth());
    if (validator)
        edit->setValidator(validator);
    return edit;
}

QComboBox* WaveformWidget::createComboBox(const QStringList* items, const QValidator* validator, int index,
                                          int minContents)
{
    auto* combo = new QComboBox;
    combo->setObjectName("SynthesizerComboBox");
    combo->setMinimumContentsLength(minContents);
    combo->setEditable(true);
    if (items) {
        combo->insertItems(0, *items);
        combo->setCurrentIndex(index);
    }
    if (validator)
        combo->setValidator(validator);
    return combo;
}

QCheckBox* WaveformWidget::createCheckBox(const char* text)
{
    return new QCheckBox(QString::fromUtf8(text));
}

Config WaveformWidget::getConfig()
{
    Parameters segment;
    segment.vmin = vMinEdit->text().toFloat();
    segment.vmax = vMaxEdit->text().toFloat();
    segment.frequency = frequencyBox->currentText().toFloat();
    segment.cycles = cyclesBox->currentText().toUInt(nullptr, 10);
    Config config;
    config.segments = {segment};
    config.stabilization = stabilizationBox->currentText().toUShort(nullptr, 10);
    config.samplingRate = samplingRateBox->currentText().toUShort(nullptr, 10);
    config.mode = fifoModeBox->isChecked() ? fifoMode : 0;
    return config;
}

void WaveformWidget::setLiteSynthesizerConfig(Config config)
{
    if (config.segments.empty())
        return;
    const Parameters& segment = config.segments.front();
    vMinEdit->setText(voltText(segment.vmin));
    vMaxEdit->setText(voltText(segment.vmax));
    frequencyBox->setCurrentText(QString::number(segment.frequency, 'f', 1));
    cyclesBox->setCurrentText(QString::number(segment.cycles));
    stabilizationBox->setCurrentText(QString::number(config.stabilization));
    samplingRateBox->setCurrentText(QString::number(config.samplingRate));
    fifoModeBox->setChecked(config.mode == fifoMode);
}

bool WaveformWidget::configIsValid()
{
    std::vector<QWidget*> entries = {vMinEdit, vMaxEdit, frequencyBox, cyclesBox, stabilizationBox};
    if (!lite)
        entries.push_back(samplingRateBox);
    bool valid = true;
    for (QWidget* entry : entries)
        valid = validateEntry(entry) && valid;
    if (vMinEdit->text().toFloat() > vMaxEdit->text().toFloat()) {
        paintFrame(vMinEdit, false);
        paintFrame(vMaxEdit, false);
        return false;
    }
    return valid;
}

bool WaveformWidget::validateEntry(QWidget* entry)
{
    QLineEdit* edit = lineEditOf(entry);
    if (!edit)
        return true;
    QString text = edit->text();
    if (text.contains(QLatin1Char(','))) {
        const int cursor = edit->cursorPosition();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        {
            // This check is already running; the rewrite must not start another.
            const QSignalBlocker blockEdit(edit);
            const QSignalBlocker blockEntry(entry);
            edit->setText(text);
        }
        edit->setCursorPosition(cursor);
    }
    const QValidator* validator = edit->validator();
    if (!validator || !qobject_cast<QFrame*>(entry->parentWidget()))
        return true;
    int position = 0;
    const bool valid = validator->validate(text, position) == QValidator::Acceptable;
    paintFrame(entry, valid);
    return valid;
}

void WaveformWidget::paintFrame(QWidget* entry, bool valid)
{
    if (auto* frame = qobject_cast<QFrame*>(entry->parentWidget()))
        paintEntryFrame(*frame, valid);
}

void WaveformWidget::piezoSelectedChanged(PiezoModelEnum model)
{
    const std::optional<PiezoParams> piezo = getPiezoProfile(model);
    if (!piezo)
        return;
    setMinMilliVolt(std::max(piezo->minimumVoltage, static_cast<int32_t>(vMin * 1000)));
    setMaxMilliVolt(std::min(static_cast<int32_t>(vMaxPreset * 1000), piezo->maximumVoltage));
}

void WaveformWidget::activateStabilization(bool on)
{
    stabilizationFrame->setVisible(on);
}

int WaveformWidget::getMinMilliVolt()
{
    return milliVolts(vMinEdit);
}

int WaveformWidget::getMaxMilliVolt()
{
    return milliVolts(vMaxEdit);
}

void WaveformWidget::setMinMilliVolt(int mV)
{
    if (vMinEdit && minEditable && mV != getMinMilliVolt())
        vMinEdit->setText(voltText(mV / 1000.0));
}

void WaveformWidget::setMaxMilliVolt(int mV)
{
    if (vMaxEdit && maxEditable && mV != getMaxMilliVolt())
        vMaxEdit->setText(voltText(mV / 1000.0));
}

void WaveformWidget::configEdited()
{
    if (configIsValid())
        emit configChanged();
}

} // namespace Waveform
