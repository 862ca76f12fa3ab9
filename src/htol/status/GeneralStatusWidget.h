#pragma once

#include "status/HtolController.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <array>

class MotherboardWidget;

// The "General Status" form: the rack's running totals by error kind, their sum, the cycles,
// the active motherboard and the elapsed run time.
class GeneralStatusWidget : public QWidget
{
    Q_OBJECT

public:
    struct StatusFieldValues {
        QString name;
        qint64 value = 0;
    };
    struct StatusField {
        StatusFieldValues values;
        QLabel* label = nullptr;
        QLineEdit* lineEdit = nullptr;
    };

    explicit GeneralStatusWidget(QWidget* parent = nullptr);

    QString getElapsedTimeInText() const;
    // "h:mm:ss,zzz", the hours not wrapped at a day.
    static QString intToTime(qint64 milliseconds);

public slots:
    void reset();
    // Adds the milliseconds to the elapsed time and redraws every row.
    void refresh(qlonglong elapsedTime);
    void updateFields(HtolController::HtolStatus status, MotherboardWidget* motherboards);
    // The error totals, their sum and the cycles, in display order.
    QList<StatusFieldValues> getSummary();

private:
    enum Row {
        ActiveMb,
        SpiError,
        OutputError,
        OvvError,
        OvtError,
        StateError,
        FifoFull,
        TotalError,
        TotalCycles,
        ElapsedTime,
        RowCount
    };

    void createLayout();

    QList<StatusField*> fields;
    QHBoxLayout mainLayout;
    QFormLayout* form;
    QGroupBox* groupBox;
    std::array<StatusField, RowCount> rows;
};
