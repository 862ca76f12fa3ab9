#pragma once

#include "supply/TestEquipment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class TextLogger;

// The "Tests Equipment" group: the operator selects the bench power supply among the VISA
// resources, sets it up for a run, shuts it down (0 V at once, output off 5 s later) and sends
// single commands.
class TestEquipmentWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int outputOffDelayMs = 5000;

    explicit TestEquipmentWidget(QWidget* parent = nullptr);
    // An output-off still pending is sent at once: the supply must not stay on at 0 V.
    ~TestEquipmentWidget() override;

    // Takes the outputs to 0 V and switches them off 5 s later; false, doing nothing, while no
    // instrument is open.
    bool shutdownPowerSupply();
    bool isTestEquipmentReady() const;
    void enableSection(bool on);

signals:
    void validatePreConditions();
    // The delayed output-off of a shut-down went out (successfully or not).
    void outputSwitchedOff();

private slots:
    void init();
    void setupPowerSupply();
    void setCommandsList();
    void disableSectionStateChanged();
    void shutdownTimeout();

private:
    void applyEnablingRule();

    QFormLayout* form;
    QGroupBox* groupBox;
    QHBoxLayout mainLayout;
    QCheckBox* disableBox;
    QPushButton* selectButton;
    QLabel* identificationLabel;
    QPushButton* setupButton;
    QHBoxLayout* commandRow;
    QComboBox* commandBox;
    QPushButton* sendButton;
    QLabel* answerLabel;
    QTimer shutdownTimer;
    TextLogger* logger;
    TestEquipment equipment;
};
