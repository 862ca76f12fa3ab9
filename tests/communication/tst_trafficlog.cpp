#include <QProcess>
#include <QtTest>

namespace {

QStringList expectedLines()
{
    QStringList lines;
    for (int seq = 0; seq < 5; ++seq)
        lines << QString(">> Get-Trigger\t(SeqNb=%1, Payload size=1)").arg(seq);
    for (int seq = 0; seq < 5; ++seq)
        lines << QString("<< Get-Trigger\t(SeqNb=%1, Payload size=2)").arg(seq);
    return lines;
}

const QString errorLine = "Request error : cmd=Get-Trigger, seq nb=2, response status=Request format error(3)";

QStringList linesOf(const QByteArray& output)
{
    return QString::fromLocal8Bit(output).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The traffic log is flushed once per batch, not per line; these run a program that uses the
// stack with its output going to pipes (so fully buffered) and check that no line is lost
// however the program ends.
class TestTrafficLog : public QObject
{
    Q_OBJECT

private slots:
    void lastLinesSurviveTheEnd_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("crashes");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("normal exit") << "return" << false << 0;
        QTest::newRow("std::exit with an error code") << "exit" << false << 3;
        QTest::newRow("uncaught exception") << "throw" << true << 0;
    }
    void lastLinesSurviveTheEnd()
    {
        QFETCH(QString, ending);
        QFETCH(bool, crashes);
        QFETCH(int, exitCode);
        QProcess child;
        child.start(TRAFFIC_LOG_CHILD, {ending});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus() == QProcess::CrashExit, crashes);
        if (!crashes)
            QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(linesOf(child.readAllStandardOutput()), expectedLines());
        QVERIFY(linesOf(child.readAllStandardError()).contains(errorLine));
    }

    // A reader of the log sees each batch's lines while the program runs on.
    void linesAppearWhileTheProgramRuns()
    {
        QProcess child;
        child.start(TRAFFIC_LOG_CHILD, {"linger"});
        QVERIFY(child.waitForStarted(10000));
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        while (linesOf(output).size() < expectedLines().size() && clock.elapsed() < 10000) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        child.kill();
        child.waitForFinished(10000);
        QCOMPARE(linesOf(output), expectedLines());
    }
};

QTEST_GUILESS_MAIN(TestTrafficLog)
#include "tst_trafficlog.moc"
