/*
 * Writes and reads the production log. block builds a board's four rows, and appendTestResult
 * appends them with a timestamp through Csv::writeFile. The checks read the whole file back with
 * Csv::readFile. pcbIdPresentInFile finds a board by the first cell of the row after each block
 * header, while isFileInitialized looks only at the file's first cell. Write failures are shown in
 * a modal box and returned as false.
 */
#include "csvlog/CsvLogger.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString blockHeaderCell = QStringLiteral("PCB#");

QString verdict(bool passed) { return passed ? QStringLiteral("Pass") : QStringLiteral("Fail"); }

// A cell that a spreadsheet would take for a formula is written with a leading apostrophe, so
// a name typed by an operator stays text.
QString spreadsheetText(const QString& text)
{
    // Example: =SUM(A1) is written as '=SUM(A1), while Pass or a plain name is unchanged.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace

Csv::Rows CsvLogger::block(const MfgTest::GlobalTestInformationHeader& header,
                           const QList<MfgTest::TestInformation>& tests, const QString& timestamp)
{
    // Names and verdicts are built in step, so after the label column, column n of both rows
    // belongs to the same test.
    QStringList names{QStringLiteral("Test ID")};
    QStringList verdicts{QStringLiteral("Status")};
    for (const MfgTest::TestInformation& test : tests) {
        names.append(spreadsheetText(QString::fromStdString(test.name)));
        verdicts.append(verdict(test.passed));
    }
    return {
        {blockHeaderCell, QStringLiteral("Manufacturer"), QStringLiteral("Assembly Provider"), QStringLiteral("Timestamp"),
         QStringLiteral("Status"), QStringLiteral("Number of Test Passed")},
        {QString::number(header.pcbId, 10), spreadsheetText(header.manufacturer), spreadsheetText(header.assemblyProvider),
         timestamp, verdict(header.passed), QString::number(header.testsPassed)},
        names,
        verdicts,
    };
}

bool CsvLogger::appendTestResult(MfgTest::GlobalTestInformationHeader header,
                                 const QList<MfgTest::TestInformation>& tests, QString path)
{
    // Local time to the minute, day first.
    const QString timestamp = QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm"));
    QString reason;
    if (Csv::writeFile(path, block(header, tests, timestamp), Csv::WriteMode::Append, &reason))
        return true;
    showError(QStringLiteral("Failed to append result to file ") + path + QStringLiteral(" (") + reason + QLatin1Char(')'));
    return false;
}

bool CsvLogger::pcbIdPresentInFile(unsigned int pcbId, const QString& path)
{
    const Csv::Rows rows = Csv::readFile(path);
    const QString wanted = QString::number(pcbId, 10);
    for (int i = 0; i < rows.size(); ++i) {
        // A row counts as a block header when any of its cells is PCB#.
        if (!rows[i].contains(blockHeaderCell))
            continue;
        if (i + 1 < rows.size() && !rows[i + 1].isEmpty() && rows[i + 1].first() == wanted)
            return true;
        // Skipping the data row means a board row with a cell reading PCB# cannot be taken for a
        // header.
        ++i; // the data row is not itself a block header
    }
    return false;
}

bool CsvLogger::isFileInitialized(QString path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // An empty file, as fileInit leaves one in Rewrite mode, is ready for blocks.
    if (info.size() == 0)
        return true;
    const Csv::Rows rows = Csv::readFile(path);
    return !rows.isEmpty() && !rows.first().isEmpty() && rows.first().first() == blockHeaderCell;
}

bool CsvLogger::fileInit(QString path, Csv::WriteMode mode)
{
    QString reason;
    // Writing no rows only opens the file in the chosen mode, and the zero-byte write counts as
    // success.
    if (Csv::writeFile(path, {}, mode, &reason))
        return true;
    showError(QStringLiteral("Failed to initialize file ") + path + QStringLiteral(" (") + reason + QLatin1Char(')'));
    return false;
}

void CsvLogger::showError(QString message)
{
    QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("An error has occured writing or reading the CSV file."),
                    QMessageBox::Ok);
    box.setInformativeText(message);
    // Blocks until the operator presses OK.
    box.exec();
}
