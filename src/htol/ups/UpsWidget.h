#pragma once

#include "ups/UpsLibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class TextLogger;

// The "UPS Monitoring" group: the operator selects the rack's UPS and its poll period and sees
// its state and remaining battery time. Every change of state is logged; a low battery while
// tests are in progress orders a shutdown.
class UpsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UpsWidget(QWidget* parent = nullptr);

    bool isUpsReady() const;
    void enableSection(bool on);

signals:
    void validatePreConditions();
    void shutdown();

public slots:
    void updateUpsRemainingTime(int32_t seconds);
    void updateUpsStatus(EnumUpsState state);
    void testsInProgress(bool active);

private slots:
    void upsSelection();
    void upsPollingUpdate(const QString& text);
    void disableSectionStateChanged();

private:
    void createClient();
    void applyEnablingRule();
    void shutdownProcedure();
    void stopPolling();

    QFormLayout* form;
    QGroupBox* groupBox;
    QHBoxLayout mainLayout;
    QCheckBox* disableBox;
    QPushButton* selectButton;
    QLabel* modelLabel;
    QLabel* modelValue;
    QLabel* pollingLabel;
    QComboBox* pollingBox;
    QLabel* statusLabel;
    QLabel* statusValue;
    QLabel* remainingLabel;
    QLabel* remainingValue;
    upsLibrary* upsClient = nullptr;
    bool lowBattery = false;
    bool testsActive = false;
    TextLogger* logger;
};
