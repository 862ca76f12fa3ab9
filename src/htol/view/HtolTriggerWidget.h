#pragma once

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// The "Triggers" group: start and stop the run, reset the rack's microcontroller, clear the
// counters. The run is started exactly while the start/stop button reads "Stop".
class HtolTriggerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HtolTriggerWidget(QWidget* parent = nullptr);

    bool isStarted() const;
    // A started run can always be stopped, whatever the flag.
    void enableSection(bool enable);

signals:
    void startStopPressed(bool on);
    void resetMcuPressed();
    void resetValuesPressed();

public slots:
    void forceStop();

private slots:
    void startStop();
    void resetMcu();
    void resetValues();

private:
    void connectUi();

    // First, so that the buttons can be built with them.
    const QString startText = QStringLiteral("Start");
    const QString stopText = QStringLiteral("Stop");
    QHBoxLayout mainLayout;
    QFormLayout* form;
    QGroupBox* groupBox;
    QPushButton* startStopButton;
    QPushButton* resetMcuButton;
    QPushButton* resetValuesButton;
};
