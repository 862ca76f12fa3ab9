#pragma once

#include "csvlog/Csv.h"
#include "csvlog/GlobalTestInformationHeader.h"
#include "lifecycle/TestInformation.h"

#include <QList>
#include <QString>

// The manufacturing production log: a CSV file to which every tested board adds one block of
// four rows (block header, board data, test names, test verdicts). Write failures are shown to
// the operator in a modal box; a file that cannot be read counts as empty.
class CsvLogger
{
public:
    CsvLogger() = default;

    // Appends the board's block in one piece; a block that cannot be written whole leaves the
    // file as it was.
    bool appendTestResult(MfgTest::GlobalTestInformationHeader header, const QList<MfgTest::TestInformation>& tests,
                          QString path);
    bool pcbIdPresentInFile(unsigned int pcbId, const QString& path);
    // Whether the file is ready to take blocks: it exists and is either empty or a production
    // log (its first row is a block header).
    bool isFileInitialized(QString path);
    // Makes the file ready: Rewrite empties it (or creates it), Append creates it when missing
    // and keeps what it holds.
    bool fileInit(QString path, Csv::WriteMode mode);
    void showError(QString message);

    // The four rows of one board's block, as appendTestResult writes them.
    static Csv::Rows block(const MfgTest::GlobalTestInformationHeader& header,
                           const QList<MfgTest::TestInformation>& tests, const QString& timestamp);
};
