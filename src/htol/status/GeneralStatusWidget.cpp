/*
 * Form of the rack's running totals. createLayout builds one row per rowTexts entry and keeps
 * pointers to them in `fields`. updateFields adds a status report's counts to the values. refresh
 * redraws every row and advances the elapsed time. getSummary copies values out for the summary
 * and the log. reset zeroes every value, elapsed time included, and redraws.
 */
#include "status/GeneralStatusWidget.h"

#include "status/MotherboardWidget.h"

namespace {

// key names a total in the summary and the log; label is the text shown beside its field.
struct RowText {
    const char* key;
    const char* label;
};

// In display order; the keys name the totals in the summary and the log.
constexpr RowText rowTexts[] = {
    {"Active Mb", "Active MB: "},
    {"Spi error", "Error SPI: "},
    {"Output error", "Error Output: "},
    {"IC_ERROR_OVV", "Error IC_ERROR_OVV: "},
    {"IC_ERROR_OVT", "Error IC_ERROR_OVT: "},
    {"State error", "Error Status: "},
    {"Fifo full", "Error Fifo: "},
    {"Total error", "Error Total: "},
    {"Total cycles", "Total cycles: "},
    {"Elapsed time", "Elapsed Time: "},
};

// Used by intToTime to split milliseconds into hours, minutes, seconds and milliseconds.
constexpr qint64 msPerSecond = 1000;
constexpr qint64 msPerMinute = 60 * msPerSecond;
constexpr qint64 msPerHour = 60 * msPerMinute;

} // namespace

GeneralStatusWidget::GeneralStatusWidget(QWidget* parent)
    : QWidget(parent)
    , form(new QFormLayout)
    , groupBox(new QGroupBox(QStringLiteral("General Status")))
{
    createLayout();
    setEnabled(true);
}

void GeneralStatusWidget::createLayout()
{
    setLayout(&mainLayout);
    mainLayout.addWidget(groupBox);
    groupBox->setLayout(form);
    form->setContentsMargins(10, 15, 10, 10);

    for (int row = 0; row < RowCount; ++row) {
        StatusField& field = rows[row];
        // rowTexts is indexed by Row, so it must list the rows in the enum's order and hold
        // RowCount entries.
        field.values.name = QString::fromLatin1(rowTexts[row].key);
        field.values.value = 0;
        field.label = new QLabel(QString::fromLatin1(rowTexts[row].label));
        // The elapsed row starts as "0:00:00,000".
        field.lineEdit = new QLineEdit(row == ElapsedTime ? intToTime(0) : QStringLiteral("0"));
        // The pointers go into the fixed `rows` array, whose elements never move, so they stay
        // valid for the widget's life.
        fields.append(&field);
    }
    for (StatusField* field : qAsConst(fields)) {
        form->addRow(field->label, field->lineEdit);
        field->lineEdit->setObjectName(QStringLiteral("StatusLineEdit"));
        field->label->setObjectName(QStringLiteral("StatusLabel"));
        field->lineEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        field->label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }
}

void GeneralStatusWidget::reset()
{
    for (StatusField* field : qAsConst(fields))
        field->values.value = 0;
    // refresh(0) redraws the zeroes without adding time.
    refresh(0);
}

void GeneralStatusWidget::refresh(qlonglong elapsedTime)
{
    for (StatusField* field : qAsConst(fields)) {
        if (field == &rows[ElapsedTime]) {
            // elapsedTime is an increment, not a total. Two calls with 1500 give 3000, shown as
            // "0:00:03,000".
            field->values.value += elapsedTime;
            field->lineEdit->setText(intToTime(field->values.value));
        } else {
            field->lineEdit->setText(QString::number(field->values.value));
        }
    }
}

void GeneralStatusWidget::updateFields(HtolController::HtolStatus status, MotherboardWidget* motherboards)
{
    // The Active MB row shows the id from the latest report, not a count of boards.
    rows[ActiveMb].values.value = status.mbId;
    for (int socket = 0; socket < Htol::HtolStatus::socketCount; ++socket) {
        // Counts of sockets switched off on the motherboard panel are not added; `motherboards`
        // must not be null.
        if (!motherboards->isDutEnabled(status.mbId, static_cast<uint8_t>(socket)))
            continue;
        const HtolScStatus& counts = status.scStatus[socket];
        rows[SpiError].values.value += counts.spi;
        rows[OutputError].values.value += counts.output;
        rows[OvvError].values.value += counts.icErrorOvv;
        rows[OvtError].values.value += counts.icErrorOvt;
        rows[StateError].values.value += counts.state;
        rows[FifoFull].values.value += counts.fifo;
    }
    qint64 totalError = 0;
    // Total error is recomputed from the six accumulated error rows rather than accumulated
    // itself, so it always equals their sum.
    for (int row = SpiError; row <= FifoFull; ++row)
        totalError += rows[row].values.value;
    rows[TotalError].values.value = totalError;
    rows[TotalCycles].values.value += status.cycles;
}

QList<GeneralStatusWidget::StatusFieldValues> GeneralStatusWidget::getSummary()
{
    QList<StatusFieldValues> summary;
    for (const StatusField* field : qAsConst(fields))
        if (field != &rows[ElapsedTime] && field != &rows[ActiveMb])
            summary.append(field->values);
    return summary;
}

QString GeneralStatusWidget::getElapsedTimeInText() const
{
    // The text as last drawn by refresh.
    return rows[ElapsedTime].lineEdit->text();
}

QString GeneralStatusWidget::intToTime(qint64 milliseconds)
{
    // For example, 3723004 ms gives "1:02:03,004".
    return QStringLiteral("%1:%2:%3,%4")
        .arg(milliseconds / msPerHour)
        .arg(milliseconds % msPerHour / msPerMinute, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % msPerMinute / msPerSecond, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % msPerSecond, 3, 10, QLatin1Char('0'));
}
