#include "CmdNames.h"
#include "ResponseStatus.h"

#include <QtTest>

#include <sstream>

class TestCommandNames : public QObject
{
    Q_OBJECT

private slots:
    void commandName_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1 << "Set-Register";
        QTest::newRow("ic status 10") << 10 << "Fw-IC-Status-Event";
        QTest::newRow("ic status 11") << 11 << "Fw-IC-Status-Event";
        QTest::newRow("ic status 12") << 12 << "Fw-IC-Status-Event";
        QTest::newRow("typo kept") << 208 << "Sampe-Waveform-Test";
        QTest::newRow("mixed case") << 48 << "Set-AdvancedGesture-Config";
        QTest::newRow("mode event") << 252 << "Change-mode-event";
        QTest::newRow("last") << 255 << "Get-Board-Information";
        QTest::newRow("gap") << 65 << "Unknown (65)";
        QTest::newRow("zero") << 0 << "Unknown (0)";
    }
    void commandName()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        std::ostringstream out;
        out << CommandId(id);
        QCOMPARE(QString::fromStdString(out.str()), text);
    }

    void everyNamedCommandHasItsOwnText()
    {
        int named = 0;
        for (int id = 0; id < 256; ++id) {
            std::ostringstream out;
            out << CommandId(id);
            if (out.str().rfind("Unknown (", 0) != 0)
                ++named;
        }
        QCOMPARE(named, 63);
    }

    void statusText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Success";
        QTest::newRow("1") << 1 << "Command not supported";
        QTest::newRow("2") << 2 << "Command not supported in current mode";
        QTest::newRow("3") << 3 << "Request format error";
        QTest::newRow("4") << 4 << "Version mismatch";
        QTest::newRow("5") << 5 << "Response error";
        QTest::newRow("6 is empty") << 6 << "";
        QTest::newRow("7") << 7 << "Unknown error";
    }
    void statusText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        std::ostringstream out;
        out << ResponseStatus(status);
        QCOMPARE(QString::fromStdString(out.str()), text);
    }
};

QTEST_APPLESS_MAIN(TestCommandNames)
#include "tst_commandnames.moc"
