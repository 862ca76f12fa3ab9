/*
 * Tests the Csv encoder, decoder and file helpers, and CsvLogger's per-board blocks. Each block is
 * a header row, a data row for the board, a Test ID row and a Status row. The tests cover quoting,
 * line ends, escaping of formula starts in every operator-filled cell, PCB id lookup, file
 * initialisation and error handling. Write failures are forced with unwritable paths and, for the
 * full-disk case, with a lowered file-size limit. ModalAnswerer records the message boxes
 * CsvLogger raises. Every file lives in one temporary folder owned by the test object.
 */
#include "csvlog/Csv.h"
#include "csvlog/CsvLogger.h"

#include "ModalAnswerer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Only the passed flag varies; the result and expected fields are fixed text.
MfgTest::TestInformation test(const char* name, bool passed)
{
    return {name, "result", "expected", passed};
}

// The manufacturer can be overridden, so quoting and escaping can be tested in a header cell.
MfgTest::GlobalTestInformationHeader board(std::uint32_t pcbId, const QString& manufacturer = "Acme")
{
    return {pcbId, manufacturer, "Assembly Co", 2, true};
}

// Returns an empty QByteArray when the file can't be opened, so a missing file and an empty file
// compare equal.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowers the largest file this process may write for as long as it lives.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and leaves the hard limit as it was, so the destructor can raise
    // the soft limit back without privilege.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        // The old limits are kept so the destructor can restore them.
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }

private:
    rlimit previous{};
};

} // namespace

class CsvLogTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void readerTakesEitherLineEnd();
    void twoBoardsGiveTwoBlocks();
    void namesWithCommasQuotesAndFormulas();
    void formulaStartsStayText_data();
    void formulaStartsStayText();
    void emptyTestList();
    void boardLookUp();
    void fileInitAndInitializedCheck();
    void unwritableFileShowsAnErrorAndKeepsTheFile_data();
    void unwritableFileShowsAnErrorAndKeepsTheFile();
    void blockCutShortByAFullDiskIsRemoved();

private:
    QTemporaryDir folder;
};

// Each row gives the cells and the exact bytes they encode to, so one table checks both
// directions. Cells are quoted only when they hold a comma, a quote or a line break, and quotes
// inside are doubled. Rows end in CRLF, and a trailing empty cell leaves a trailing comma.
void CsvLogTest::roundTrip_data()
{
    QTest::addColumn<Csv::Rows>("rows");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain cells unquoted") << Csv::Rows{{"Power Validation 3.3V", "CH0 THD", ""}}
                                          << QByteArray("Power Validation 3.3V,CH0 THD,\r\n");
    QTest::newRow("comma") << Csv::Rows{{"Acme, Inc.", "x"}} << QByteArray("\"Acme, Inc.\",x\r\n");
    QTest::newRow("quotes doubled") << Csv::Rows{{"the \"best\" board"}} << QByteArray("\"the \"\"best\"\" board\"\r\n");
    QTest::newRow("line breaks inside") << Csv::Rows{{"two\r\nlines", "and\nthis"}, {"next"}}
                                        << QByteArray("\"two\r\nlines\",\"and\nthis\"\r\nnext\r\n");
    QTest::newRow("leading quote") << Csv::Rows{{"\"quoted", "end\""}} << QByteArray("\"\"\"quoted\",\"end\"\"\"\r\n");
    QTest::newRow("UTF-8") << Csv::Rows{{"Müller", "温度"}} << QString("Müller,温度\r\n").toUtf8();
    // An empty line decodes to a row of one empty cell rather than being skipped: "\r\na\r\n"
    // gives {""} and then {"a"}.
    QTest::newRow("row of one empty cell") << Csv::Rows{{""}, {"a"}} << QByteArray("\r\na\r\n");
}

void CsvLogTest::roundTrip()
{
    QFETCH(Csv::Rows, rows);
    QFETCH(QByteArray, encoded);
    QCOMPARE(Csv::encode(rows), encoded);
    QCOMPARE(Csv::decode(encoded), rows);
}

void CsvLogTest::readerTakesEitherLineEnd()
{
    // A bare LF ends a row outside quotes and stays in the cell inside quotes. A last row without
    // a line end is kept, and empty input gives no rows.
    QCOMPARE(Csv::decode("a,b\nc,\"d\ne\"\nf"), (Csv::Rows{{"a", "b"}, {"c", "d\ne"}, {"f"}}));
    QCOMPARE(Csv::decode(""), Csv::Rows{});
}

void CsvLogTest::twoBoardsGiveTwoBlocks()
{
    // Two appends to one file give two four-row blocks, each starting with its own header row, so
    // the file holds 8 rows.
    const QString path = folder.filePath("two.csv");
    CsvLogger logger;
    QVERIFY(logger.appendTestResult(board(17), {test("Power Validation 3.3V", true), test("IO0 High", false)}, path));
    QVERIFY(logger.appendTestResult(board(18), {test("CH0 THD", true)}, path));
    const Csv::Rows rows = Csv::readFile(path);
    QCOMPARE(rows.size(), 8);
    const QStringList header{"PCB#", "Manufacturer", "Assembly Provider", "Timestamp", "Status", "Number of Test Passed"};
    QCOMPARE(rows[0], header);
    QCOMPARE(rows[1].size(), 6);
    QCOMPARE(rows[1][0], QString("17"));
    QCOMPARE(rows[1][1], QString("Acme"));
    QCOMPARE(rows[1][2], QString("Assembly Co"));
    // Only the shape of the timestamp is checked, because its value changes from run to run.
    QVERIFY(QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d$").match(rows[1][3]).hasMatch());
    QCOMPARE(rows[1].mid(4), (QStringList{"Pass", "2"}));
    QCOMPARE(rows[2], (QStringList{"Test ID", "Power Validation 3.3V", "IO0 High"}));
    QCOMPARE(rows[3], (QStringList{"Status", "Pass", "Fail"}));
    QCOMPARE(rows[4], header);
    QCOMPARE(rows[5][0], QString("18"));
    QCOMPARE(rows[6], (QStringList{"Test ID", "CH0 THD"}));
    QCOMPARE(rows[7], (QStringList{"Status", "Pass"}));
    // Every name of the suites' tables is written as it is.
    QVERIFY(contents(path).contains("\r\nTest ID,Power Validation 3.3V,IO0 High\r\nStatus,Pass,Fail\r\n"));
}

// The manufacturer with a comma and quotes must come back intact through quoting. Test names
// starting with = or - get a leading apostrophe; a comma inside a name does not.
void CsvLogTest::namesWithCommasQuotesAndFormulas()
{
    const QString path = folder.filePath("names.csv");
    CsvLogger logger;
    QVERIFY(logger.appendTestResult(board(5, "Acme, \"Works\""),
                                    {test("I2C, external", true), test("=HYPERLINK(\"x\")", true), test("-5V rail", false)},
                                    path));
    const Csv::Rows rows = Csv::readFile(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][1], QString("Acme, \"Works\""));
    QCOMPARE(rows[1].size(), 6);
    // A spreadsheet must not run what an operator typed: formula starts stay text.
    QCOMPARE(rows[2], (QStringList{"Test ID", "I2C, external", "'=HYPERLINK(\"x\")", "'-5V rail"}));
    QCOMPARE(rows[3].size(), 4);
}

void CsvLogTest::formulaStartsStayText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("logged");
    // Each start is paired with a printable name for the row title, since tab and CR can't be read
    // in one. Every row expects the typed text with an apostrophe put in front.
    const QList<QPair<QString, QString>> starts{{"=", "="}, {"+", "+"}, {"-", "-"}, {"@", "@"}, {"\t", "tab"}, {"\r", "CR"}};
    for (const auto& [start, name] : starts) {
        const QString typed = start + "cmd|' /C calc'!A0";
        QTest::newRow(qPrintable("starts with " + name)) << typed << "'" + typed;
    }
    // Only the first character matters. Formula characters later in the text, a leading digit and
    // an empty cell are left unchanged.
    QTest::newRow("plain") << "Acme" << "Acme";
    QTest::newRow("formula character inside") << "A=B+C-D@E" << "A=B+C-D@E";
    QTest::newRow("digit first") << "5V rail" << "5V rail";
    QTest::newRow("empty") << "" << "";
}

// Every cell an operator or a table can fill (manufacturer, assembly provider, test name).
void CsvLogTest::formulaStartsStayText()
{
    QFETCH(QString, typed);
    QFETCH(QString, logged);
    const QString path = folder.filePath("formula.csv");
    // Every data row uses the same path, so the file is removed first; each run then writes
    // exactly one block.
    QFile::remove(path);
    CsvLogger logger;
    MfgTest::GlobalTestInformationHeader header = board(9, typed);
    header.assemblyProvider = typed;
    // The same text goes into the manufacturer, the assembly provider and the test name, so
    // data-row columns 1 and 2 and the Test ID cell must all be escaped alike.
    QVERIFY(logger.appendTestResult(header, {test(typed.toUtf8().constData(), true)}, path));
    const Csv::Rows rows = Csv::readFile(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1].mid(1, 2), (QStringList{logged, logged}));
    QCOMPARE(rows[2], (QStringList{"Test ID", logged}));
}

void CsvLogTest::emptyTestList()
{
    const QString path = folder.filePath("empty.csv");
    // With no tests, the block still has all four rows; the Test ID and Status rows hold only
    // their labels.
    QVERIFY(CsvLogger().appendTestResult(board(3), {}, path));
    const Csv::Rows rows = Csv::readFile(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[2], QStringList{"Test ID"});
    QCOMPARE(rows[3], QStringList{"Status"});
}

void CsvLogTest::boardLookUp()
{
    // Ids are matched as exact cell text in the row under a header. Here 17 is found, while 170
    // and 1 are not, and a missing file gives no match rather than an error.
    const QString path = folder.filePath("lookup.csv");
    CsvLogger logger;
    QVERIFY(logger.appendTestResult(board(17), {test("a", true)}, path));
    QVERIFY(logger.pcbIdPresentInFile(17, path));
    QVERIFY(!logger.pcbIdPresentInFile(170, path));
    QVERIFY(!logger.pcbIdPresentInFile(1, path));
    QVERIFY(!logger.pcbIdPresentInFile(17, folder.filePath("missing.csv")));

    // Exact text: "0042" is not board 42; a header in the last row or over an empty row
    // matches nothing; a data row is never taken for a header.
    const QString foreign = folder.filePath("foreign.csv");
    QVERIFY(Csv::writeFile(foreign, {{"PCB#"}, {"0042"}, {"PCB#"}, {}, {"PCB#", "x"}, {"PCB#"}, {"43"}, {"PCB#"}},
                           Csv::WriteMode::Rewrite));
    QVERIFY(!logger.pcbIdPresentInFile(42, foreign));
    // "43" follows a header that is itself the data row of the header before: it is in no block.
    QVERIFY(!logger.pcbIdPresentInFile(43, foreign));
    // A row holding PCB# in its second cell still counts as a header, so the 44 below it is found.
    QVERIFY(Csv::writeFile(foreign, {{"x", "PCB#"}, {"44"}, {"PCB#"}}, Csv::WriteMode::Rewrite));
    QVERIFY(logger.pcbIdPresentInFile(44, foreign));
}

void CsvLogTest::fileInitAndInitializedCheck()
{
    CsvLogger logger;
    const QString path = folder.filePath("init.csv");
    // A missing file is not initialized. fileInit with Append on a new path creates a file that
    // already counts as initialized.
    QVERIFY(!logger.isFileInitialized(path));
    QVERIFY(logger.fileInit(path, Csv::WriteMode::Append));
    QVERIFY(QFile::exists(path));
    QVERIFY(logger.isFileInitialized(path));
    QVERIFY(logger.appendTestResult(board(9), {test("a", true)}, path));
    QVERIFY(logger.isFileInitialized(path));
    const QByteArray logged = contents(path);
    // Append on an existing log changes nothing, whereas Rewrite empties the file.
    QVERIFY(logger.fileInit(path, Csv::WriteMode::Append));
    QCOMPARE(contents(path), logged);
    QVERIFY(logger.fileInit(path, Csv::WriteMode::Rewrite));
    QCOMPARE(contents(path), QByteArray());

    const QString other = folder.filePath("other.csv");
    // A CSV with other headings does not count as initialized.
    QVERIFY(Csv::writeFile(other, {{"Name", "Value"}}, Csv::WriteMode::Rewrite));
    QVERIFY(!logger.isFileInitialized(other));
}

void CsvLogTest::unwritableFileShowsAnErrorAndKeepsTheFile_data()
{
    // The three failing paths are a folder in place of the file, a path whose folder does not
    // exist, and a file readable by its owner only.
    QTest::addColumn<QString>("path");
    QDir(folder.path()).mkdir("a folder");
    QTest::newRow("a folder") << folder.filePath("a folder");
    QTest::newRow("missing folder") << folder.filePath("nowhere/log.csv");
    if (geteuid() != 0) { // root writes read-only files
        const QString readOnly = folder.filePath("readonly.csv");
        Csv::writeFile(readOnly, {{"PCB#"}}, Csv::WriteMode::Rewrite);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
        QTest::newRow("read-only file") << readOnly;
    }
}

void CsvLogTest::unwritableFileShowsAnErrorAndKeepsTheFile()
{
    QFETCH(QString, path);
    const QByteArray before = contents(path);
    ModalAnswerer operatorAnswer;
    CsvLogger logger;
    // Both calls must fail and raise two boxes between them, the first critical with the fixed
    // error text. The path's earlier contents, which are empty for the first two cases, must stay
    // unchanged.
    QVERIFY(!logger.appendTestResult(board(1), {test("a", true)}, path));
    QVERIFY(!logger.fileInit(path, Csv::WriteMode::Append));
    QCOMPARE(operatorAnswer.boxes().size(), 2);
    QCOMPARE(operatorAnswer.boxes()[0].icon, QMessageBox::Critical);
    QCOMPARE(operatorAnswer.boxes()[0].text, QString("An error has occured writing or reading the CSV file."));
    QCOMPARE(contents(path), before);
}

void CsvLogTest::blockCutShortByAFullDiskIsRemoved()
{
    // The first block fits. The second is allowed only 20 bytes past the file's current size, so
    // its write stops partway; the logger must cut the file back to the first block and raise one
    // box.
    const QString path = folder.filePath("full.csv");
    CsvLogger logger;
    QVERIFY(logger.appendTestResult(board(1), {test("first", true)}, path));
    const QByteArray before = contents(path);
    ModalAnswerer operatorAnswer;
    {
        FileSizeLimit limit(rlim_t(before.size() + 20)); // room for a part of the next block only
        QVERIFY(!logger.appendTestResult(board(2), {test("second", true)}, path));
    }
    // The limit has been restored by this point, so the file is compared with no cap in force;
    // both its bytes and its size must equal the first block's.
    QCOMPARE(contents(path), before);
    QCOMPARE(operatorAnswer.boxes().size(), 1);
    QVERIFY(QFileInfo(path).size() == before.size());
    // And the log goes on once there is room again.
    QVERIFY(logger.appendTestResult(board(2), {test("second", true)}, path));
    QVERIFY(logger.pcbIdPresentInFile(2, path));
}

QTEST_MAIN(CsvLogTest)
#include "tst_csvlog.moc"
