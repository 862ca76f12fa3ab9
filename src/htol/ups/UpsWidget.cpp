/*
 * Builds the UPS group and creates the NUT client on the first Select, connecting its poll signals
 * to the state and time labels. Selection picks the UPS, asking only when there are several, shows
 * maker and model, sets the poll period to 30 s and locks the disable checkbox. updateUpsStatus
 * tracks the low-battery flag and, on each change of the shown state, logs it and orders a
 * shutdown while tests run; testsInProgress covers a battery already low when a run starts.
 * isUpsReady reads the model label and the poll period.
 */
#include "ups/UpsWidget.h"

#include "log/TextLogger.h"
#include "ups/UpsLibraryNut.h"

#include <QDebug>
#include <QInputDialog>

namespace {

const QString upsGroupLabelText = QStringLiteral("UPS Monitoring");
const QString upsSelectionButtonText = QStringLiteral("Select");
const QString upsModelLabelText = QStringLiteral("Model");
const QString upsPollingLabelText = QStringLiteral("Polling time (sec)");
const QString upsStatusLabelText = QStringLiteral("Status");
const QString upsRemainingTimeLabelText = QStringLiteral("Remaining Time (min)");
const QString upsDisableTestsEquipmentSection = QStringLiteral("Disable section");

const QString upsPollingTime0Sec = QStringLiteral("0");
const QString upsPollingTime15Sec = QStringLiteral("15");
const QString upsPollingTime30Sec = QStringLiteral("30");
const QString upsPollingTime60Sec = QStringLiteral("60");
const QStringList upsPollingTimeListSec{upsPollingTime0Sec, upsPollingTime15Sec, upsPollingTime30Sec,
                                        upsPollingTime60Sec};
const QString upsPollingTimeSecDefault = upsPollingTime30Sec;

constexpr int secondsPerMinute = 60;

} // namespace

UpsWidget::UpsWidget(QWidget* parent)
    : QWidget(parent)
    , form(new QFormLayout)
    , groupBox(new QGroupBox(upsGroupLabelText))
    , disableBox(new QCheckBox(upsDisableTestsEquipmentSection))
    , selectButton(new QPushButton(upsSelectionButtonText))
    , modelLabel(new QLabel(upsModelLabelText))
    , modelValue(new QLabel(UpsLibraryInformationUnknown))
    , pollingLabel(new QLabel(upsPollingLabelText))
    , pollingBox(new QComboBox)
    , statusLabel(new QLabel(upsStatusLabelText))
    , statusValue(new QLabel(UpsLibraryInformationUnknown))
    , remainingLabel(new QLabel(upsRemainingTimeLabelText))
    , remainingValue(new QLabel(UpsLibraryInformationUnknown))
    , logger(TextLogger::getInstance())
{
    // "0" is first and so current at start; choosing another period before the first Select does
    // nothing, since the box is connected only in createClient.
    pollingBox->addItems(upsPollingTimeListSec);
    pollingBox->setObjectName(QStringLiteral("MenuComboBox"));
    // The UPS's own texts are shown as they come, never read as markup.
    modelValue->setTextFormat(Qt::PlainText);

    form->addRow(disableBox);
    form->addRow(selectButton);
    form->addRow(modelLabel, modelValue);
    form->addRow(pollingLabel, pollingBox);
    form->addRow(statusLabel, statusValue);
    form->addRow(remainingLabel, remainingValue);
    form->setContentsMargins(10, 15, 10, 10);
    groupBox->setLayout(form);
    mainLayout.addWidget(groupBox);
    setLayout(&mainLayout);

    connect(selectButton, &QPushButton::released, this, &UpsWidget::upsSelection);
    connect(disableBox, &QCheckBox::stateChanged, this, &UpsWidget::disableSectionStateChanged);
}

void UpsWidget::createClient()
{
    // Created on the first Select, with the widget as parent.
    upsClient = new upsLibraryNUT(this);
    qDebug() << "upsThread created : " << upsClient;
    connect(upsClient, &upsLibrary::sigUpdateRemainingTime, this, &UpsWidget::updateUpsRemainingTime);
    connect(upsClient, &upsLibrary::sigUpdateStatus, this, &UpsWidget::updateUpsStatus);
    // Connected only once a client exists; upsPollingUpdate checks for a client as well.
    connect(pollingBox, &QComboBox::currentTextChanged, this, &UpsWidget::upsPollingUpdate);
    lowBattery = false;
}

void UpsWidget::upsSelection()
{
    if (!upsClient)
        createClient();

    const QStringList names = upsClient->getDefinedUps();
    // An empty list, also when the client is not ready, leaves every label as it was.
    if (names.isEmpty())
        return;
    QString name = names.first();
    if (names.size() > 1) {
        bool chosen = false;
        name = QInputDialog::getItem(this, QStringLiteral("Select UPS"), QStringLiteral("UPS"), names, 0, false,
                                     &chosen);
        if (!chosen || name.isEmpty())
            return;
    }
    if (!upsClient->setUpsId(name))
        return;

    const QString brand = upsClient->getBrand();
    const QString model = upsClient->getModel();
    // Without both maker and model the label reads unknown, polling is not started and isUpsReady
    // stays false.
    if (brand.isEmpty() || brand == UpsLibraryBrandUnknown || model.isEmpty() || model == UpsLibraryModelUnknown) {
        modelValue->setText(UpsLibraryInformationUnknown);
        return;
    }
    modelValue->setText(brand + QStringLiteral(" : ") + model);
    // When the text changes, currentTextChanged already starts polling, and the explicit call then
    // finds the same period running and returns; when it was already "30", only the explicit call
    // starts it.
    pollingBox->setCurrentText(upsPollingTimeSecDefault);
    upsClient->startMonitoring(static_cast<uint16_t>(pollingBox->currentText().toUInt()));
    // Once a UPS is monitored, the section can no longer be disabled.
    disableBox->setEnabled(false);
    emit validatePreConditions();
}

void UpsWidget::upsPollingUpdate(const QString& text)
{
    if (upsClient)
        upsClient->startMonitoring(static_cast<uint16_t>(text.toUInt()));
}

void UpsWidget::updateUpsRemainingTime(int32_t seconds)
{
    if (seconds < 0) {
        remainingValue->setText(UpsLibraryInformationUnknown);
        return;
    }
    // Minutes drop the remainder: 1830 s shows "30, (1830 seconds)".
    remainingValue->setText(QString::number(seconds / secondsPerMinute)
                            + QStringLiteral(", (%1 seconds)").arg(seconds));
}

void UpsWidget::updateUpsStatus(EnumUpsState state)
{
    QString text = UpsLibraryStateUnknown;
    switch (state) {
    case UpsStateCommunicationLost: text = UpsLibraryStateCommunicationLost; break;
    case UpsStateOnline: text = UpsLibraryStateOnline; break;
    case UpsStateOnlineCharging: text = UpsLibraryStateOnlineCharging; break;
    case UpsStateOnBattery: text = UpsLibraryStateOnBattery; break;
    case UpsStateOnBatteryDischarging: text = UpsLibraryStateOnBatteryDischarging; break;
    case UpsStateLowBattery: text = UpsLibraryStateLowBattery; break;
    case UpsStateUnknown: break;
    }
    // Lost communication and unknown leave the flag as it was, so a low battery reported before a
    // lost reading still counts.
    if (state >= UpsStateOnline && state <= UpsStateOnBatteryDischarging)
        lowBattery = false;
    else if (state == UpsStateLowBattery)
        lowBattery = true;

    // The same state again neither logs nor orders a second shutdown.
    if (statusValue->text() == text)
        return;
    statusValue->setText(text);
    logger->info(QStringLiteral("UPS ") + text + QStringLiteral(" detected!"));
    if (testsActive && lowBattery)
        shutdownProcedure();
}

void UpsWidget::testsInProgress(bool active)
{
    testsActive = active;
    // A run started on a battery already reported low would never see the change that orders
    // the shutdown: order it now, once the start has run its course.
    if (active && lowBattery)
        QMetaObject::invokeMethod(this, &UpsWidget::shutdownProcedure, Qt::QueuedConnection);
}

void UpsWidget::shutdownProcedure()
{
    // Checked again because the queued call from testsInProgress can run after the run or the
    // battery state changed.
    if (!lowBattery || !testsActive)
        return;
    logger->critical(QStringLiteral("*** SHUTDOWN PROCEDURE ***"));
    // Polling stops so no further state arrives, and the period reads "0", which makes isUpsReady
    // false.
    stopPolling();
    emit shutdown();
}

void UpsWidget::stopPolling()
{
    // Changing the text already stops polling through upsPollingUpdate; the explicit call covers a
    // box that already read "0".
    pollingBox->setCurrentText(upsPollingTime0Sec);
    if (upsClient)
        upsClient->startMonitoring(static_cast<uint16_t>(pollingBox->currentText().toUInt()));
}

bool UpsWidget::isUpsReady() const
{
    if (disableBox->isChecked())
        return true;
    // Ready needs a known model and a nonzero poll period.
    return modelValue->text() != UpsLibraryInformationUnknown && pollingBox->currentText() != upsPollingTime0Sec;
}

void UpsWidget::applyEnablingRule()
{
    // Select and the poll period work only while the checkbox is enabled and unchecked.
    const bool active = disableBox->isEnabled() && !disableBox->isChecked();
    selectButton->setEnabled(active);
    pollingBox->setEnabled(active);
}

void UpsWidget::enableSection(bool on)
{
    disableBox->setEnabled(on);
    applyEnablingRule();
    emit validatePreConditions();
}

void UpsWidget::disableSectionStateChanged()
{
    applyEnablingRule();
    emit validatePreConditions();
}
