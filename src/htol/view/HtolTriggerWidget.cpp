/*
 * Builds the trigger group. The start/stop button's caption holds the run state: a press flips it
 * and emits startStopPressed, true on start and false on stop. The reset buttons only forward
 * their presses as signals. forceStop stops through the same path as a press.
 */
#include "view/HtolTriggerWidget.h"

#include "log/TextLogger.h"
#include "ui/OperatorMessages.h"

HtolTriggerWidget::HtolTriggerWidget(QWidget* parent)
    : QWidget(parent)
    , form(new QFormLayout)
    , groupBox(new QGroupBox(QStringLiteral("Triggers")))
    , startStopButton(new QPushButton(startText))
    , resetMcuButton(new QPushButton(QStringLiteral("Reset MCU")))
    , resetValuesButton(new QPushButton(QStringLiteral("Reset Values")))
{
    form->addRow(startStopButton);
    form->addRow(resetValuesButton);
    form->addRow(resetMcuButton);
    form->setContentsMargins(10, 15, 10, 10);
    groupBox->setLayout(form);
    mainLayout.addWidget(groupBox);
    setLayout(&mainLayout);
    connectUi();
}

void HtolTriggerWidget::connectUi()
{
    connect(startStopButton, &QPushButton::released, this, &HtolTriggerWidget::startStop);
    connect(resetValuesButton, &QPushButton::released, this, &HtolTriggerWidget::resetValues);
    connect(resetMcuButton, &QPushButton::released, this, &HtolTriggerWidget::resetMcu);
}

bool HtolTriggerWidget::isStarted() const
{
    return startStopButton->text() == stopText;
}

void HtolTriggerWidget::startStop()
{
    const bool starting = startStopButton->text() == startText;
    // Only a start asks, and only when the log file is already open; No leaves caption, buttons
    // and run unchanged.
    if (starting && TextLogger::getInstance()->isOpen()
        && !askYesNo(QStringLiteral("File already opened. Do you want to append to it?")))
        return;
    startStopButton->setText(starting ? stopText : startText);
    // Resetting the microcontroller is refused during a run and given back at its stop.
    resetMcuButton->setEnabled(!starting);
    emit startStopPressed(starting);
}

void HtolTriggerWidget::forceStop()
{
    // Does nothing when not started, so it never starts a run; stopping never asks the operator.
    if (isStarted())
        startStop();
}

void HtolTriggerWidget::resetMcu()
{
    emit resetMcuPressed();
}

void HtolTriggerWidget::resetValues()
{
    emit resetValuesPressed();
}

void HtolTriggerWidget::enableSection(bool enable)
{
    resetMcuButton->setEnabled(enable);
    resetValuesButton->setEnabled(enable);
    // A started run keeps its button so it can still be stopped while the section is disabled.
    startStopButton->setEnabled(isStarted() || enable);
}
