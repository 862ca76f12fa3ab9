/*
 * Builds the equipment group and drives the TestEquipment it owns from the operator's buttons.
 * Select lists the VISA resources, opens the chosen one, shows its identification and fills the
 * command list. The setup button toggles between set-up and shutdown, and its caption is the state
 * that isTestEquipmentReady and applyEnablingRule read. A shutdown sends the shutdown instructions
 * at once and arms a single-shot timer whose timeout switches the output off and emits
 * outputSwitchedOff. Each change that can alter readiness emits validatePreConditions.
 */
#include "supply/TestEquipmentWidget.h"

#include "log/TextLogger.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString selectionButtonText = QStringLiteral("Select");
const QString groupLabelText = QStringLiteral("Tests Equipment");
const QString setupPowerSupplyLabelText = QStringLiteral("Setup");
const QString shutdownPowerSupplyLabelText = QStringLiteral("Shutdown");
const QString sendText = QStringLiteral("Send");
const QString disableTestsEquipmentSection = QStringLiteral("Disable section");

} // namespace

TestEquipmentWidget::TestEquipmentWidget(QWidget* parent)
    : QWidget(parent)
    , form(new QFormLayout)
    , groupBox(new QGroupBox(groupLabelText))
    , disableBox(new QCheckBox(disableTestsEquipmentSection))
    , selectButton(new QPushButton(selectionButtonText))
    , identificationLabel(new QLabel)
    , setupButton(new QPushButton(setupPowerSupplyLabelText))
    , commandRow(new QHBoxLayout)
    , commandBox(new QComboBox)
    , sendButton(new QPushButton(sendText))
    , answerLabel(new QLabel)
    , logger(TextLogger::getInstance())
{
    commandBox->setObjectName(QStringLiteral("MenuComboBox"));
    // The instrument's texts are shown as they come, never read as markup.
    identificationLabel->setTextFormat(Qt::PlainText);
    answerLabel->setTextFormat(Qt::PlainText);
    identificationLabel->setWordWrap(true);
    // The width follows the 16-character minimum, not the longest command, so long commands do not
    // widen the whole group.
    commandBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    commandBox->setMinimumContentsLength(16);

    // Stretch 1 gives the combo box all spare width while the send button keeps its natural size.
    commandRow->addWidget(commandBox, 1);
    commandRow->addWidget(sendButton);
    form->addRow(disableBox);
    form->addRow(selectButton);
    form->addRow(setupButton);
    form->addRow(identificationLabel);
    form->addRow(commandRow);
    form->addRow(answerLabel);
    form->setContentsMargins(10, 15, 10, 10);
    groupBox->setLayout(form);
    mainLayout.addWidget(groupBox);
    setLayout(&mainLayout);

    shutdownTimer.setSingleShot(true);
    shutdownTimer.setInterval(outputOffDelayMs);

    connect(selectButton, &QPushButton::released, this, &TestEquipmentWidget::init);
    connect(setupButton, &QPushButton::released, this, &TestEquipmentWidget::setupPowerSupply);
    // A query's answer is shown; a write returns an empty text, so it clears the previous answer.
    connect(sendButton, &QPushButton::released, this,
            [this] { answerLabel->setText(equipment.command(commandBox->currentText())); });
    connect(disableBox, &QCheckBox::stateChanged, this, &TestEquipmentWidget::disableSectionStateChanged);
    connect(&shutdownTimer, &QTimer::timeout, this, &TestEquipmentWidget::shutdownTimeout);
}

TestEquipmentWidget::~TestEquipmentWidget()
{
    if (shutdownTimer.isActive()) {
        shutdownTimer.stop();
        equipment.closeOutput();
    }
}

void TestEquipmentWidget::init()
{
    const QStringList resources = equipment.getResources(QString());
    // With no resource listed, no dialog opens and the label and command list keep what they
    // showed.
    if (resources.isEmpty())
        return;
    bool chosen = false;
    // The list is not editable and preselects the first item; chosen stays false when the operator
    // cancels.
    const QString resource = QInputDialog::getItem(this, groupLabelText, QStringLiteral("Select instrument"), resources,
                                                   0, false, &chosen);
    if (!chosen || resource.isEmpty())
        return;
    identificationLabel->setText(equipment.getIdentification(resource));
    setCommandsList();
}

void TestEquipmentWidget::setCommandsList()
{
    // Cleared before refilling so that a second selection does not add the commands twice.
    if (commandBox->count() > 0)
        commandBox->clear();
    commandBox->addItems(equipment.getCommands());
    commandBox->model()->sort(0);
    // Editable after filling so the operator can also type a command not in the list; the send
    // lambda reads currentText, which includes typed text.
    commandBox->setEditable(true);
}

void TestEquipmentWidget::setupPowerSupply()
{
    if (!equipment.isInitialized())
        return;
    // The caption is the set-up state: "Setup" means the supply is not powered for a run.
    if (setupButton->text() == setupPowerSupplyLabelText) {
        setupButton->setText(shutdownPowerSupplyLabelText);
        // The section cannot be disabled while the supply is powered; the failure branch gives
        // that back.
        disableBox->setEnabled(false);
        // A supply that did not take the set-up must not count as ready: the rack would run
        // unpowered.
        if (!equipment.setup()) {
            setupButton->setText(setupPowerSupplyLabelText);
            disableBox->setEnabled(true);
            QMessageBox::warning(this, QStringLiteral("Warning"),
                                 QStringLiteral("The power supply did not take the set-up commands."));
        }
    } else {
        shutdownPowerSupply();
        // Once the caption is back to "Setup", a disabled section no longer needs the button,
        // matching what applyEnablingRule gives for that caption.
        if (disableBox->isChecked())
            setupButton->setEnabled(false);
    }
    // Emitted on every path through a click, including a failed set-up, so the preconditions are
    // re-read each time.
    emit validatePreConditions();
}

bool TestEquipmentWidget::shutdownPowerSupply()
{
    if (!equipment.isInitialized())
        return false;
    // The caption goes back first, so readiness is already false whatever the shutdown
    // instructions return.
    setupButton->setText(setupPowerSupplyLabelText);
    equipment.shutdown();
    logger->warning(QStringLiteral("Sleep %1 ms before shutting down equipment output(s)").arg(outputOffDelayMs));
    // Starting an active timer restarts it, so a second shutdown within 5 s postpones the
    // output-off to 5000 ms after the last one.
    shutdownTimer.start(outputOffDelayMs);
    return true;
}

void TestEquipmentWidget::shutdownTimeout()
{
    equipment.closeOutput();
    emit outputSwitchedOff();
}

bool TestEquipmentWidget::isTestEquipmentReady() const
{
    // Ready when the section is disabled or the supply has taken its set-up.
    return disableBox->isChecked() || setupButton->text() == shutdownPowerSupplyLabelText;
}

void TestEquipmentWidget::applyEnablingRule()
{
    // Example: enableSection(false) during a run disables the checkbox, so select, command and
    // send go grey, while the setup button stays usable only if it reads "Shutdown", so a powered
    // supply can still be shut down.
    const bool active = disableBox->isEnabled() && !disableBox->isChecked();
    selectButton->setEnabled(active);
    commandBox->setEnabled(active);
    sendButton->setEnabled(active);
    setupButton->setEnabled(active || setupButton->text() == shutdownPowerSupplyLabelText);
}

void TestEquipmentWidget::enableSection(bool on)
{
    disableBox->setEnabled(on);
    applyEnablingRule();
    emit validatePreConditions();
}

void TestEquipmentWidget::disableSectionStateChanged()
{
    applyEnablingRule();
    emit validatePreConditions();
}
