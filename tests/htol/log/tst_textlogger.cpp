/*
 * Checks the shared TextLogger instance by writing to files in a temporary folder and reading them
 * back with logFileLines and logFileText, whose lines carry "<time>" where each entry's stamp
 * stood. The instance is one object for the whole run, so every test opens its own file and
 * cleanup closes it afterwards. Without that, a test that stopped early would leave the log open,
 * and the next test's open would keep writing to the old file. The tests cover entry formats per
 * level, the stamp, flushing, column padding, reopening and failed opens.
 */
#include "HtolTestMain.h"
#include "LogFile.h"
#include "log/TextLogger.h"

#include <QTemporaryDir>
#include <QtTest>

class TestTextLogger : public QObject
{
    Q_OBJECT

    TextLogger* logger = TextLogger::getInstance();
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

private slots:
    void cleanup() { logger->close(); }

    void oneInstance() { QCOMPARE(TextLogger::getInstance(), logger); }

    void entriesOfEveryLevel()
    {
        QVERIFY(logger->open(path("levels.txt")));
        QVERIFY(logger->isOpen());
        logger->info("started");
        logger->warning("battery", "0:00:01,000");
        logger->error("Mb Id 3", "0:12:34,567");
        logger->critical("*** SHUTDOWN PROCEDURE ***");
        logger->debug("not in the log");
        logger->close();
        QVERIFY(!logger->isOpen());

        // A file starts with an empty line and ends with "End of file" followed by 48 '='
        // characters. The debug entry leaves no line at all.
        const QStringList expected{
            "",
            "<time> : INFO - started",
            "<time> - Event at 0:00:01,000 : WARN - battery",
            "<time> - Event at 0:12:34,567 : ERROR - Mb Id 3",
            "<time> : CRITICAL - *** SHUTDOWN PROCEDURE ***",
            "End of file" + QString(48, '='),
        };
        QCOMPARE(logFileLines(path("levels.txt")), expected);
        QVERIFY(!logFileText(path("levels.txt")).contains("DEBUG"));
    }

    void timeStampIsLocalTimeWithMilliseconds()
    {
        QVERIFY(logger->open(path("stamp.txt")));
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        logger->info("now");
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        // Index 1 skips the empty first line. The stamp fills the first 23 characters, which is
        // the length of the pattern below.
        const QString line = logFileText(path("stamp.txt")).split('\n').value(1);
        const QDateTime stamp = QDateTime::fromString(line.left(23), "dd.MM.yyyy-hh:mm:ss,zzz");
        QVERIFY2(stamp.isValid(), qPrintable(line));
        // There is one millisecond of slack on each side because the stamp only has millisecond
        // resolution.
        QVERIFY(stamp >= before.addMSecs(-1) && stamp <= after);
    }

    // The newest entry must be on disk before the next one comes: the rack's power may be gone by
    // then.
    void everyEntryReachesTheDiskAtOnce()
    {
        QVERIFY(logger->open(path("flush.txt")));
        logger->error("Mb Id 1", "0:00:00,100");
        QCOMPARE(logFileLines(path("flush.txt")).last(), QString("<time> - Event at 0:00:00,100 : ERROR - Mb Id 1"));
        // Padding "\n" to width 5 ends the error line and starts the next with four blanks, so
        // "ScId" padded to 7 gives "    ScId   ". The file is read while still open, so both
        // checks need each write to be on disk already.
        logger->data("\n", 5);
        logger->data("ScId", 7);
        QCOMPARE(logFileLines(path("flush.txt")).last(), QString("    ScId   "));
    }

    void columnsArePaddedOnTheCurrentLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QString>("written");
        QTest::newRow("left, blanks") << "5" << 7 << int(QTextStream::AlignLeft) << " " << "5      ";
        QTest::newRow("right") << "42" << 5 << int(QTextStream::AlignRight) << " " << "   42";
        // Width 60 less the 12 characters of the text leaves 48 pad characters, split 24 on each
        // side.
        QTest::newRow("centred with =") << "Test Summary" << 60 << int(QTextStream::AlignCenter) << "="
                                        << QString(24, '=') + "Test Summary" + QString(24, '=');
        // A text wider than its field is written whole and never cut.
        QTest::newRow("longer than the width") << "IC_ERROR_OVV    " << 7 << int(QTextStream::AlignLeft) << " "
                                               << "IC_ERROR_OVV    ";
        QTest::newRow("empty text, no padding") << "" << 30 << int(QTextStream::AlignLeft) << "-" << "";
    }

    void columnsArePaddedOnTheCurrentLine()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, alignment);
        QFETCH(QString, pad);
        QFETCH(QString, written);
        const QString name = path(QString("column-%1.txt").arg(QTest::currentDataTag()));
        QVERIFY(logger->open(name));
        logger->info("row");
        logger->data(text, width, QTextStream::FieldAlignment(alignment), pad.at(0));
        // Padding must not leak into what follows.
        logger->data("|", 0);
        logger->info("next");
        // The padded text lands on the entry's own line, right after "row", with no line break
        // before it.
        QCOMPARE(logFileLines(name).value(1), "<time> : INFO - row" + written + "|");
        QCOMPARE(logFileLines(name).value(2), QString("<time> : INFO - next"));
    }

    void openWhileOpenKeepsTheFirstFile()
    {
        QVERIFY(logger->open(path("first.txt")));
        // The second open still reports success, yet entries keep going to the first file and the
        // second file is never created.
        QVERIFY(logger->open(path("second.txt")));
        logger->info("where");
        logger->close();
        QVERIFY(logFileText(path("first.txt")).contains("INFO - where"));
        QVERIFY(!QFile::exists(path("second.txt")));
    }

    void appendsAfterTheLastClosingLine()
    {
        QVERIFY(logger->open(path("append.txt")));
        logger->info("one");
        logger->close();
        // Closing twice writes the closing line only once.
        logger->close();
        QVERIFY(logger->open(path("append.txt")));
        logger->info("two");
        logger->close();
        const QStringList lines = logFileLines(path("append.txt"));
        const QString closing = "End of file" + QString(48, '=');
        // Reopening appends below the first closing line, without another leading empty line.
        QCOMPARE(lines, QStringList({"", "<time> : INFO - one", closing, "<time> : INFO - two", closing}));
    }

    void nothingIsWrittenWhileClosed()
    {
        logger->info("lost");
        logger->data("lost", 10);
        logger->close();
        QVERIFY(!logger->isOpen());
    }

    void aFileThatCannotBeOpenedLeavesTheLogClosed()
    {
        // A missing folder makes open fail and leaves the logger closed.
        QVERIFY(!logger->open(path("no-such-folder/log.txt")));
        QVERIFY(!logger->isOpen());
    }
};

HTOL_TEST_MAIN(TestTextLogger)
#include "tst_textlogger.moc"
