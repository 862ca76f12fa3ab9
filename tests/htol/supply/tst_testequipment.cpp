/*
 * Drives TestEquipment through the real Python bridge against two simulated SCPI supplies on
 * loopback, one answering as an Agilent E3646A and one as a Keithley 2231A. initTestCase starts
 * both instruments once and writes the configuration that lists their resources. init reopens the
 * test log and clears what each instrument has received, so each test compares only its own
 * traffic and log entries. The tests follow the driver's call order: getResources, then
 * getIdentification to open a resource, then setup, shutdown, closeOutput or command. The checks
 * compare the exact command strings each instrument received and the entries in the text log.
 */
#include "FreePort.h"
#include "HtolTestMain.h"
#include "LogFile.h"
#include "TestLog.h"
#include "ModalAnswerer.h"
#include "ScpiInstrument.h"
#include "log/TextLogger.h"
#include "supply/TestEquipment.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {


} // namespace

// The driver through the real embedded Python, pyvisa-py and our SCPI instrument on loopback.
class TestTestEquipment : public QObject
{
    Q_OBJECT

    TestLog log;
    // Held by pointer so the instruments start in initTestCase and live for the whole test class.
    std::unique_ptr<ScpiInstrument> agilent;
    std::unique_ptr<ScpiInstrument> keithley;

    // Any model other than "keithley" maps to the Agilent instrument.
    ScpiInstrument& instrument(const QString& model) { return model == "keithley" ? *keithley : *agilent; }

private slots:
    void initTestCase()
    {
        agilent = std::make_unique<ScpiInstrument>("agilent");
        keithley = std::make_unique<ScpiInstrument>("keithley");
        QVERIFY(agilent->isReady() && keithley->isReady());
        // configure writes the resource list the driver reads; aFailedWriteIsReported replaces it
        // and restores these two at its end.
        QVERIFY(ScpiInstrument::configure({agilent->resource(), keithley->resource()}));
    }

    void init()
    {
        QVERIFY(log.open());
        // Clearing the received texts before each test keeps the whole-list comparisons below free
        // of earlier traffic.
        QVERIFY(agilent->clear() && keithley->clear());
    }
    void cleanup() { log.close(); }

    void resourcesComeFromTheConfigurationInItsOrder()
    {
        TestEquipment equipment;
        const QStringList resources = equipment.getResources(QString());
        // The configured resources lead the list in configuration order, agilent then keithley.
        QCOMPARE(resources.mid(0, 2), QStringList({agilent->resource(), keithley->resource()}));
        // Whatever else pyvisa-py finds (serial ports) comes after them.
        for (const QString& other : resources.mid(2))
            QVERIFY2(!other.contains("TCPIP"), qPrintable(other));
    }

    void identification_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("identification");
        QTest::addColumn<bool>("isKeithley");
        // ownCommands are the model's own commands, which getCommands appends after the eight
        // common ones.
        QTest::addColumn<QStringList>("ownCommands");
        QTest::newRow("Agilent E3646A") << "agilent" << "Agilent Technologies,E3646A,0,1.7-5.0-1.0" << false
                                        << QStringList({"INSTrument:SELect OUTPut1", "INSTrument:SELect OUTPut2"});
        QTest::newRow("Keithley 2231A") << "keithley" << "Keithley instruments, 2231A-30-3, 802285011747210001,1.08-1.04"
                                        << true
                                        << QStringList({"SYSTem:REMote", "SYSTem:LOCal", "INSTrument:SELect CH1",
                                                        "INSTrument:SELect CH2", "INSTrument:SELect CH3"});
    }

    void identification()
    {
        QFETCH(QString, model);
        QFETCH(QString, identification);
        QFETCH(bool, isKeithley);
        QFETCH(QStringList, ownCommands);
        TestEquipment equipment;
        QVERIFY(!equipment.getResources(QString()).isEmpty());
        QCOMPARE(equipment.getIdentification(instrument(model).resource()), identification);
        QVERIFY(equipment.isInitialized());
        QCOMPARE(equipment.isKeithley(), isKeithley);
        const QStringList common{"*IDN?",      "INSTrument:SELect?", "CURRent?",        "VOLTage?",
                                 "OUTPut on",  "OUTPut off",         "CURRent <value>", "VOLTage <value>"};
        QCOMPARE(equipment.getCommands(), common + ownCommands);
        // Identifying sends only "*IDN?"; nothing of the set-up reaches the instrument yet.
        QCOMPARE(instrument(model).texts(), QStringList("*IDN?"));

        // The open resource is not opened anew; it is asked again.
        QCOMPARE(equipment.getIdentification(QString()), identification);
        // Both an empty resource and the same resource again reuse the open session, so the
        // instrument sees three "*IDN?" and the log holds one "Establish communication" entry.
        QCOMPARE(equipment.getIdentification(instrument(model).resource()), identification);
        QCOMPARE(instrument(model).texts(), QStringList({"*IDN?", "*IDN?", "*IDN?"}));
        const QString established = "INFO - Establish communication with equipment - " + instrument(model).resource();
        QCOMPARE(logEntries(log.path).count(established), 1);
    }

    void setUpAndShutDownStrings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("received");
        // Set-up selects each output and writes its values in one semicolon-joined string: output
        // 1 at 4 V and 3 A, output 2 at 3.5 V and 2.5 A, then output on. Shut-down sets each
        // output to 0 V, and closeOutput writes OUTPut off.
        QTest::newRow("Agilent") << "agilent"
                                 << QStringList({
                                        "*IDN?",
                                        "INSTrument:SELect OUTPut1;VOLTage 4;CURRent 3;INSTrument:SELect OUTPut2;"
                                        "VOLTage 3.5;CURRent 2.5;OUTPut on",
                                        "INSTrument:SELect OUTPut1;VOLTage 0;INSTrument:SELect OUTPut2;VOLTage 0",
                                        "OUTPut off",
                                        "INSTrument:SELect?",
                                    });
        // The same sequence for the Keithley, but each write is wrapped in SYSTem:REMote ...
        // SYSTem:LOCal and the outputs are named CH1 and CH2.
        QTest::newRow("Keithley") << "keithley"
                                  << QStringList({
                                         "*IDN?",
                                         "SYSTem:REMote;INSTrument:SELect CH1;VOLTage 4;CURRent 3;INSTrument:SELect CH2;"
                                         "VOLTage 3.5;CURRent 2.5;OUTPut on;SYSTem:LOCal",
                                         "SYSTem:REMote;INSTrument:SELect CH1;VOLTage 0;INSTrument:SELect CH2;VOLTage "
                                         "0;SYSTem:LOCal",
                                         "SYSTem:REMote;OUTPut off;SYSTem:LOCal",
                                         "INSTrument:SELect?",
                                     });
    }

    void setUpAndShutDownStrings()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, received);
        TestEquipment equipment;
        equipment.getResources(QString());
        QVERIFY(!equipment.getIdentification(instrument(model).resource()).isEmpty());
        QVERIFY(equipment.setup());
        QVERIFY(equipment.shutdown());
        QVERIFY(equipment.closeOutput());
        // Queries go unwrapped, to the Keithley too.
        QCOMPARE(equipment.command("INSTrument:SELect?"), QString("2"));
        QCOMPARE(instrument(model).texts(), received);

        const QStringList entries = logEntries(log.path);
        // received[3] is the closeOutput write, which is logged exactly once.
        QCOMPARE(entries.count("INFO - Equipment Instruction(s) - Write: " + received[3]), 1);
        QVERIFY(entries.contains("INFO - Shutdown equipment"));
        const QStringList lines = logFileLines(log.path);
        // A query's answer goes on the following line, indented, not as an entry of its own; query
        // > 0 means it was found and a line precedes it.
        const int query = lines.indexOf("<time> : INFO - Equipment Instruction(s) - Query: INSTrument:SELect?");
        QVERIFY(query > 0);
        QCOMPARE(lines.value(query + 1), QString("       answer: 2"));
    }

    void valuesGoIntoTheirPatterns()
    {
        TestEquipment equipment;
        // "<value>" in the pattern is replaced by the value. A pattern without the placeholder, or
        // an empty value, gives an empty string and a warning naming the pattern.
        QCOMPARE(equipment.formatCurrentVoltageCommand("VOLTage <value>", "3.5"), QString("VOLTage 3.5"));
        QCOMPARE(equipment.formatCurrentVoltageCommand("VOLTage", "3.5"), QString());
        QCOMPARE(equipment.formatCurrentVoltageCommand("CURRent <value>", ""), QString());
        QCOMPARE(logEntries(log.path), QStringList({"WARN - Equipment, Invalid command transformation request (VOLTage)",
                                                     "WARN - Equipment, Invalid command transformation request "
                                                     "(CURRent <value>)"}));
    }

    void withoutAnOpenResourceNothingIsSent()
    {
        TestEquipment equipment;
        // With no resource opened, every call fails and nothing is logged.
        QCOMPARE(equipment.command("*IDN?"), QString());
        QVERIFY(!equipment.setup());
        QVERIFY(!equipment.shutdown());
        QVERIFY(!equipment.closeOutput());
        QVERIFY(!equipment.closeResource());
        QCOMPARE(equipment.getIdentification(QString()), QString());
        QCOMPARE(equipment.getCommands(), QStringList());
        QCOMPARE(logEntries(log.path), QStringList());
    }

    void anInstrumentThatIsNotThereCannotBeOpened()
    {
        ModalAnswerer user;
        TestEquipment equipment;
        equipment.getResources(QString());
        // The serial port does not exist, so opening fails with two boxes, the last naming
        // openResource, and nothing is logged. The driver stays usable, as the Agilent
        // identification afterwards shows.
        QCOMPARE(equipment.getIdentification("ASRL/dev/htol-no-such-port::INSTR"), QString());
        QVERIFY(!equipment.isInitialized());
        QVERIFY(user.waitForBoxes(2));
        QCOMPARE(user.texts().last(), QString("openResource : Problem encountered!"));
        QCOMPARE(logEntries(log.path), QStringList());
        QCOMPARE(equipment.getIdentification(agilent->resource()).left(27), QString("Agilent Technologies,E3646A"));
    }

    // pyvisa-py opens a socket resource without reaching the instrument: nothing answers.
    void anInstrumentThatDoesNotAnswerIsNotIdentified()
    {
        TestEquipment equipment;
        equipment.getResources(QString());
        // A free loopback port has no listener, so the socket resource gives no identification and
        // isKeithley stays false.
        const QString nowhere = QString("TCPIP0::127.0.0.1::%1::SOCKET").arg(freeLoopbackPort());
        QCOMPARE(equipment.getIdentification(nowhere), QString());
        QVERIFY(!equipment.isKeithley());
    }

    void switchingInstrumentsClosesTheFirst()
    {
        ModalAnswerer user;
        TestEquipment equipment;
        equipment.getResources(QString());
        QVERIFY(!equipment.getIdentification(keithley->resource()).isEmpty());
        QVERIFY(equipment.isKeithley());
        QVERIFY(!equipment.getIdentification(agilent->resource()).isEmpty());
        QVERIFY(!equipment.isKeithley());
        // Identifying the Agilent while the Keithley is open closes the Keithley first, which
        // raises one box and logs the stop.
        QCOMPARE(user.texts(), QStringList("resource properly closed!"));
        QVERIFY(logEntries(log.path).contains("INFO - Stop communication with equipment - " + keithley->resource()));
    }

    // Destroyed with an instrument open: closed and logged, but no message box during teardown.
    void destructionClosesQuietly()
    {
        ModalAnswerer user;
        {
            TestEquipment equipment;
            equipment.getResources(QString());
            QVERIFY(!equipment.getIdentification(agilent->resource()).isEmpty());
        }
        // Waiting lets any queued message box appear before the count; none is expected from
        // destruction.
        QTest::qWait(100);
        QVERIFY(user.boxes().isEmpty());
        // The destructor's stop is the last entry written.
        QCOMPARE(logEntries(log.path).last(), "INFO - Stop communication with equipment - " + agilent->resource());
    }

    // A write the instrument never got used to be logged as sent and reported as success, so a
    // run could start on an unpowered rack.
    void aFailedWriteIsReported()
    {
        // A separate instrument, so stopping it leaves the shared agilent running; configure
        // points the driver at it alone.
        ScpiInstrument doomed("agilent");
        QVERIFY(doomed.isReady());
        QVERIFY(ScpiInstrument::configure({doomed.resource()}));
        TestEquipment equipment;
        equipment.getResources(QString());
        QVERIFY(!equipment.getIdentification(doomed.resource()).isEmpty());
        // After stop the instrument no longer answers, so the query returns empty and writes fail.
        doomed.stop();
        QCOMPARE(equipment.command("VOLTage?"), QString());
        QVERIFY(!equipment.setup());
        QVERIFY(!equipment.closeOutput());
        const QStringList lines = logFileLines(log.path);
        // A write that failed is logged as an error and never as a sent write.
        QVERIFY(lines.contains("<time> : ERROR - Equipment Instruction(s) - Write failed: OUTPut off"));
        QVERIFY(!lines.contains("<time> : INFO - Equipment Instruction(s) - Write: OUTPut off"));
        // Restores the two-instrument configuration the other tests expect.
        QVERIFY(ScpiInstrument::configure({agilent->resource(), keithley->resource()}));
    }
};

HTOL_TEST_MAIN(TestTestEquipment)
#include "tst_testequipment.moc"
