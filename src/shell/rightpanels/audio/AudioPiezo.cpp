/*
 * Edits one piezo output: an enable box, a model combo, min and max voltage entries shown in
 * volts, and a red error label. Choosing a model fills the entries from its millivolt limits,
 * clipped to the chip range that setIcRange installs as validators. Typing into an entry switches
 * the combo to its last item and keeps the typed text. validate checks each entry against its
 * validator and then their order, getPiezoInfo reads the values back as millivolts, and
 * setPiezoInfo and resetChanges restore a saved state. Each change asks the owning panel to
 * refresh its buttons and its global range.
 */
#include "AudioPiezo.h"

#include "audioVolts.h"
#include "widgets/EntryFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Model reported when the combo selection lies outside the choices; its stored profile, if there
// is one, seeds the saved parameters.
constexpr PiezoModelEnum customModel = PiezoModelEnum(255);
const QString minAboveMax = QStringLiteral("Error: Min > Max.");

// Without a validator any non-empty text passes; with one, only text it finds fully Acceptable
// passes, so Intermediate text fails.
bool acceptable(const QLineEdit* edit, const QDoubleValidator* validator)
{
    // validate() takes a non-const string and a cursor position, hence the copy and the otherwise
    // unused position.
    QString text = edit->text();
    int position = 0;
    if (!validator)
        return !text.isEmpty();
    return validator->validate(text, position) == QValidator::Acceptable;
}

// The frame around an edit is what the user sees marked.
void markEntry(QLineEdit* edit, bool valid)
{
    // Only edits whose direct parent is an entry frame are painted; any other parent leaves the
    // look unchanged.
    if (QWidget* frame = edit->parentWidget(); frame && frame->objectName() == "entryFrame")
        paintEntryFrame(*frame, valid);
}

} // namespace

AudioModeRightMenu::Slot::Piezo::Piezo(unsigned char slotId, unsigned char channel, const char* name,
                                       const std::vector<PiezoParams>& choices, bool enabled, Slot* slot)
    : slotId(slotId)
    , channel(channel)
    , savedParams(getPiezoProfile(customModel).value_or(PiezoParams{customModel, 0, 0}))
    , piezoChoices(choices)
    , modelCombo(createCombobox(slot->panel))
    , enableBox(createCheckBox(QString::fromUtf8(name), slot->panel))
    , minEdit(createLineEdit(slot->panel))
    , maxEdit(createLineEdit(slot->panel))
    , errorLabel(createLabel(QString(), slot->panel))
    , slot(slot)
    , savedEnabled(enabled)
{
    // The selector only matches if the label's object name is PiezoConfigLabel.
    errorLabel->setStyleSheet("#PiezoConfigLabel {color:red;}");
    for (const PiezoParams& choice : piezoChoices)
        modelCombo->addItem(getPiezoProfileName(choice.model).value_or(QString::number(choice.model)));

    AudioModeRightMenu* panel = slot->panel;
    for (QLineEdit* edit : {minEdit, maxEdit}) {
        // textEdited fires only on typing, so only the user's edits switch to the last combo item;
        // textChanged also fires on programmatic setText and clear, so model choices and resets
        // refresh the global range too.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { userEditedVoltage(); });
        QObject::connect(edit, &QLineEdit::textChanged, edit, [panel] { panel->computeGlobalMinMax(); });
    }
    QObject::connect(modelCombo, qOverload<int>(&QComboBox::currentIndexChanged), modelCombo,
                     [this](int index) { modelChosen(index); });
    QObject::connect(enableBox, &QCheckBox::stateChanged, enableBox, [this](int state) { enableChanged(state); });

    // stateChanged fires only on a change, so enableChanged is called directly: with enabled false
    // and the box already unchecked, nothing else would disable the combo and entries.
    enableBox->setChecked(enabled);
    enableChanged(enableBox->checkState());
}

void AudioModeRightMenu::Slot::Piezo::userEditedVoltage()
{
    // The flag makes modelChosen return at once, so the index change does not overwrite the text
    // just typed; nothing is emitted if the last item is already current.
    selectingCustom = true;
    modelCombo->setCurrentIndex(modelCombo->count() - 1);
    selectingCustom = false;
    slot->panel->enableButtons();
}

void AudioModeRightMenu::Slot::Piezo::modelChosen(int index)
{
    if (selectingCustom)
        return;
    // A cleared or out-of-range selection empties both entries.
    if (index < 0 || index >= int(piezoChoices.size())) {
        minEdit->clear();
        maxEdit->clear();
    } else {
        const PiezoParams& choice = piezoChoices[size_t(index)];
        // Limits are stored in millivolts and clipped to the validator range: a 60000 mV maximum
        // with a 50 V top shows "50".
        double minimum = choice.minimumVoltage / 1000.0;
        double maximum = choice.maximumVoltage / 1000.0;
        if (minValidator)
            minimum = std::max(minimum, minValidator->bottom());
        if (maxValidator)
            maximum = std::min(maximum, maxValidator->top());
        minEdit->setText(audioVolts::text(minimum));
        maxEdit->setText(audioVolts::text(maximum));
    }
    slot->panel->enableButtons();
}

void AudioModeRightMenu::Slot::Piezo::enableChanged(int state)
{
    // A partial state leaves the widgets as they are but still refreshes the panel.
    if (state != Qt::PartiallyChecked) {
        const bool enabled = state == Qt::Checked;
        modelCombo->setEnabled(enabled);
        minEdit->setEnabled(enabled);
        maxEdit->setEnabled(enabled);
    }
    slot->panel->enableButtons();
    slot->panel->computeGlobalMinMax();
}

void AudioModeRightMenu::Slot::Piezo::setIcRange(double minVolt, double maxVolt, bool minEditable, bool maxEditable)
{
    // Setting a new range drops the previous validators; the new ones are owned by their edits.
    delete minValidator;
    delete maxValidator;
    // Three decimals match millivolt resolution; standard notation refuses exponent input.
    minValidator = new QDoubleValidator(minVolt, maxVolt, 3, minEdit);
    maxValidator = new QDoubleValidator(minVolt, maxVolt, 3, maxEdit);
    for (QDoubleValidator* validator : {minValidator, maxValidator})
        validator->setNotation(QDoubleValidator::StandardNotation);
    minEdit->setValidator(minValidator);
    maxEdit->setValidator(maxValidator);
    // A read-only edit still shows and validates its value but cannot be typed into.
    minEdit->setReadOnly(!minEditable);
    maxEdit->setReadOnly(!maxEditable);
}

QString AudioModeRightMenu::Slot::Piezo::rangeError(bool minimumOk, bool maximumOk) const
{
    // Names only the failed bounds that have a validator: with bottom 0.5 V and only the minimum
    // failing this gives "Error: Min < 0.5 V."; with both fine it is just "Error:".
    QString error = "Error:";
    if (!minimumOk && minValidator)
        error += QString(" Min < %1 V.").arg(audioVolts::text(minValidator->bottom()));
    if (!maximumOk && maxValidator)
        error += QString(" Max > %1 V.").arg(audioVolts::text(maxValidator->top()));
    return error;
}

QString AudioModeRightMenu::Slot::Piezo::widestError() const
{
    // Both bounds named, longer than "Min > Max." in any range.
    return rangeError(false, false);
}

bool AudioModeRightMenu::Slot::Piezo::validate()
{
    const bool minimumOk = acceptable(minEdit, minValidator);
    const bool maximumOk = acceptable(maxEdit, maxValidator);
    markEntry(minEdit, minimumOk);
    markEntry(maxEdit, maximumOk);
    // Range problems are reported before the order check, so "Min > Max." only appears when both
    // texts are acceptable.
    if (!minimumOk || !maximumOk) {
        errorLabel->setText(rangeError(minimumOk, maximumOk));
        return false;
    }
    // Both edits are marked, since either one may be the one to change.
    if (minEdit->text().toDouble() > maxEdit->text().toDouble()) {
        markEntry(minEdit, false);
        markEntry(maxEdit, false);
        errorLabel->setText(minAboveMax);
        return false;
    }
    errorLabel->clear();
    return true;
}

PiezoInstance AudioModeRightMenu::Slot::Piezo::getPiezoInfo() const
{
    const int index = modelCombo->currentIndex();
    PiezoInstance instance;
    instance.slot = slotId;
    instance.channel = channel;
    // No selection, or an index past the choices, reports the custom model.
    instance.model = index >= 0 && index < int(piezoChoices.size()) ? piezoChoices[size_t(index)].model : customModel;
    // Empty or unreadable text becomes 0 mV.
    instance.minimum = audioVolts::toMilliVolt(minEdit->text());
    instance.maximum = audioVolts::toMilliVolt(maxEdit->text());
    return instance;
}

void AudioModeRightMenu::Slot::Piezo::setPiezoInfo(const PiezoParams& params)
{
    savedParams.model = params.model;
    // The saved copy is clipped in millivolts: with bottom 0.5 V, a 300 mV minimum is saved as 500
    // mV.
    savedParams.minimumVoltage = minValidator
        ? std::max(params.minimumVoltage, audioVolts::toMilliVolt(minValidator->bottom()))
        : params.minimumVoltage;
    savedParams.maximumVoltage = maxValidator
        ? std::min(params.maximumVoltage, audioVolts::toMilliVolt(maxValidator->top()))
        : params.maximumVoltage;

    // Passing through -1 forces currentIndexChanged even when the same model is chosen again, so
    // modelChosen refills the entries; for a model not among the choices the entries stay cleared
    // by this step.
    modelCombo->setCurrentIndex(-1);
    const auto choice = std::find_if(piezoChoices.begin(), piezoChoices.end(),
                                     [&params](const PiezoParams& p) { return p.model == params.model; });
    if (choice == piezoChoices.end())
        return;
    // The choice keeps the limits as given; modelChosen clips them when it fills the entries.
    choice->minimumVoltage = params.minimumVoltage;
    choice->maximumVoltage = params.maximumVoltage;
    modelCombo->setCurrentIndex(int(choice - piezoChoices.begin()));
}

void AudioModeRightMenu::Slot::Piezo::setSavedEnabled(bool enabled)
{
    savedEnabled = enabled;
}

void AudioModeRightMenu::Slot::Piezo::resetChanges()
{
    // setChecked runs enableChanged only when the state differs; on a single-output chip it may
    // also uncheck the slot's other outputs.
    enableBox->setChecked(savedEnabled);
    setPiezoInfo(savedParams);
}
