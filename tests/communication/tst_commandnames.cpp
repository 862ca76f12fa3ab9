/*
 * Checks the text that streaming a CommandId or a ResponseStatus into a std::ostream produces. A
 * table of sample rows pins single ids. Two sweeps over every id from 0 to 255 then check how many
 * ids have names, and compare each printed text with documentedNames, where an id missing from the
 * map must print "Unknown (id)". The status rows cover the codes 0 to 7.
 */
#include "CmdNames.h"
#include "ResponseStatus.h"

#include <QMap>
#include <QtTest>

#include <sstream>

namespace {

// Every command of the protocol with the text the traffic log shows for it, as the protocol
// documentation lists them (typos and all: boards and log readers know them so).
const QMap<int, QString> documentedNames = {
    {1, "Set-Register"},
    {2, "Read-Register"},
    {3, "Save-Config"},
    {4, "Load-Config"},
    {5, "Reset-Config"},
    {10, "Fw-IC-Status-Event"},
    {11, "Fw-IC-Status-Event"},
    {12, "Fw-IC-Status-Event"},
    {13, "Fw-IC-End-Gesture"},
    {20, "Play-Wave"},
    {21, "Stop-Wave"},
    {22, "Enable-Trigger"},
    {23, "Deactivate-Sensing"},
    {24, "Enable-Sync"},
    {25, "Play-Broadcast"},
    {26, "Ic-Status-Polling"},
    {27, "Enable-I3C-Mode"},
    {28, "Play-Wave-Without-HFEM"},
    {29, "Wave-Done"},
    {30, "Get-Trigger"},
    {31, "Get-Sensing-Config"},
    {32, "Get-Waveform-Config"},
    {33, "Get-Piezo-Config"},
    {34, "Get-Audio-Mode-Config"},
    {35, "Get-Firmware-Information"},
    {40, "Set-Piezo-Config"},
    {41, "Set-Waveform"},
    {42, "Set-Sensing-Config-Generic"},
    {44, "Set-Sensing-Config"},
    {45, "Set-Sensing-Feedback"},
    {47, "Set-Waveform-Without-HFEM"},
    {48, "Set-AdvancedGesture-Config"},
    {49, "Reset-Slider-Button"},
    {50, "HFEM-Configure-Feedback"},
    {51, "HFEM-Reset-Feedback"},
    {52, "HFEM-Assign-Trigger-To-Feedback"},
    {53, "HFEM-Assign-Driver-To-Feedback"},
    {54, "HFEM-ListFeedback"},
    {55, "HFEM-CountFeedback"},
    {56, "HFEM-CreateFeedback"},
    {100, "Htol-Start"},
    {101, "Htol-Reset"},
    {102, "Htol-Status"},
    {103, "Htol-Enable-Sc"},
    {130, "Set-Audio-Mode-Config"},
    {150, "Fs-List-Files"},
    {200, "SetUp-Test"},
    {201, "MCU-IO-Write-Test"},
    {202, "MCU-IO-Read-Test"},
    {204, "ADC-Read-Test"},
    {205, "DAC-Write-Test"},
    {206, "LED-Test"},
    {207, "I2C-Test"},
    {208, "Sampe-Waveform-Test"},
    {209, "Sampe-Differential-Waveform-Test"},
    {210, "Flash-Test"},
    {215, "VK-Button-GetConfig"},
    {216, "VK-Button-SetConfig"},
    {217, "Sleep"},
    {252, "Change-mode-event"},
    {253, "Change-mode"},
    {254, "Upgrade-Firmware"},
    {255, "Get-Board-Information"},
};

// Streams the id through the CommandId output operator and turns the result into a QString, so
// QCOMPARE shows both texts side by side on a mismatch.
QString printed(int id)
{
    std::ostringstream out;
    out << CommandId(id);
    return QString::fromStdString(out.str());
}

} // namespace

class TestCommandNames : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover both ends of the id range, the three ids that share one text, the misspelling
    // kept from the documentation and the mixed-case name. Two unnamed ids are also covered: 65,
    // which falls in a gap, and 0, which lies below the first command.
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

    // Counts the ids whose text does not start with "Unknown (". rfind with start position 0 can
    // only match at the front, so it works as a starts-with test. The 63 must agree with the size
    // of documentedNames.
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

    // A typo in any name, a missing or an extra one shows here.
    void everyIdPrintsItsDocumentedText()
    {
        // Ids 10, 11 and 12 share one text but are three keys, which gives 63 entries. The size
        // check guards the map itself: a key lost from it would otherwise turn into an expected
        // "Unknown" text and hide the missing name.
        QCOMPARE(documentedNames.size(), 63);
        // value() falls back to the Unknown text, so id 43, which lies between 42 and 44, is
        // expected to print "Unknown (43)".
        for (int id = 0; id < 256; ++id)
            QCOMPARE(printed(id), documentedNames.value(id, QString("Unknown (%1)").arg(id)));
    }

    // Code 6 is expected to print nothing, while 7 prints "Unknown error". The rows pin both texts
    // as they stand.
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
