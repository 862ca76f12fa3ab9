/*
 * Tests the NUT client `upsLibraryNUT` against one `NutServer` that is started for the whole test
 * case with seven UPS entries. Its address goes into the QSettings key "Ups/server", and
 * `findsTheToolAndTheServerSetting` checks that the client reads it from there. Each test builds
 * its own client, and `clientOf` selects a UPS by name. Slot order matters, because the last slot
 * stops the shared server.
 */
#include "HtolTestMain.h"
#include "NutServer.h"
#include "ups/UpsLibraryNut.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Puts the status first and then any extra variables; e.g. ups("low", "OB LB") gives {"low",
// {"ups.status: OB LB"}}.
NutServer::Ups ups(const QString& name, const QString& status, const QStringList& more = {})
{
    return {name, QStringList{"ups.status: " + status} + more};
}

} // namespace

class TestUpsClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<NutServer> server;

    // Returns null only when `setUpsId` refuses the name. A name the server lacks is still
    // accepted, as the "nosuchups" rows show, so those rows reach the query itself.
    std::unique_ptr<upsLibraryNUT> clientOf(const QString& name)
    {
        auto client = std::make_unique<upsLibraryNUT>();
        if (!client->setUpsId(name))
            return nullptr;
        return client;
    }

private slots:
    void initTestCase()
    {
        // Registering these types lets QSignalSpy keep `EnumUpsState` and `int32_t` signal
        // arguments.
        qRegisterMetaType<EnumUpsState>();
        qRegisterMetaType<int32_t>("int32_t");
        server = std::make_unique<NutServer>(QList<NutServer::Ups>{
            ups("online", "OL",
                {"battery.runtime: 1800.00", "ups.mfr: American Power Conversion Corp.", "ups.model: Back-UPS 1500"}),
            ups("charging", "OL CHRG", {"battery.runtime: 1830", "ups.mfr: Eaton", "ups.model: 5E"}),
            ups("battery", "OB", {"battery.runtime: soon"}),
            ups("discharging", "OB DISCHRG"),
            ups("low", "OB LB"),
            ups("lowcharging", "OL CHRG LB"),
            ups("odd", "OL DISCHRG"),
        });
        QVERIFY(server->isReady());
        QSettings().setValue("Ups/server", server->address());
    }

    // Destroys the server even when the last slot failed before stopping it.
    void cleanupTestCase() { server.reset(); }

    void findsTheToolAndTheServerSetting()
    {
        upsLibraryNUT client;
        QVERIFY(client.isReady());
        QCOMPARE(upsLibraryNUT::serverAddress(), server->address());
    }

    void listsTheServersUps()
    {
        upsLibraryNUT client;
        QStringList names = client.getDefinedUps();
        // Sorted because the order of the server's list is not relied on.
        names.sort();
        QCOMPARE(names, QStringList({"battery", "charging", "discharging", "low", "lowcharging", "odd", "online"}));
    }

    void statusMapping_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::newRow("OL") << "online" << int(UpsStateOnline);
        QTest::newRow("OL CHRG") << "charging" << int(UpsStateOnlineCharging);
        QTest::newRow("OB") << "battery" << int(UpsStateOnBattery);
        QTest::newRow("OB DISCHRG") << "discharging" << int(UpsStateOnBatteryDischarging);
        QTest::newRow("OB LB") << "low" << int(UpsStateLowBattery);
        // The low-battery flag wins over online charging.
        QTest::newRow("OL CHRG LB") << "lowcharging" << int(UpsStateLowBattery);
        // OL together with DISCHRG matches no mapped combination, so it reads as unknown.
        QTest::newRow("OL DISCHRG is unknown") << "odd" << int(UpsStateUnknown);
        // The query for a name the server does not have fails, and that counts as lost
        // communication.
        QTest::newRow("no such UPS") << "nosuchups" << int(UpsStateCommunicationLost);
    }

    void statusMapping()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        auto client = clientOf(name);
        QVERIFY(client);
        QCOMPARE(int(client->getStatus()), state);
    }

    void remainingTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("seconds");
        // NUT writes the run time with a fraction; it once read as 0.
        QTest::newRow("1800.00") << "online" << 1800;
        QTest::newRow("1830") << "charging" << 1830;
        // An unparseable value gives 0, while a missing variable gives -1, so callers can tell the
        // two apart.
        QTest::newRow("not a number") << "battery" << 0;
        QTest::newRow("not reported") << "discharging" << -1;
    }

    void remainingTime()
    {
        QFETCH(QString, name);
        QFETCH(int, seconds);
        auto client = clientOf(name);
        QVERIFY(client);
        QCOMPARE(client->getRemainingTime(), seconds);
    }

    void brandAndModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model");
        // The long maker name containing "American Power Conversion" is reported as "APC".
        QTest::newRow("APC in a longer maker name") << "online" << "APC" << "Back-UPS 1500";
        QTest::newRow("other maker") << "charging" << "Eaton" << "5E";
        QTest::newRow("no such UPS") << "nosuchups" << "Unknown" << "Unknown";
    }

    void brandAndModel()
    {
        QFETCH(QString, name);
        QFETCH(QString, brand);
        QFETCH(QString, model);
        auto client = clientOf(name);
        QVERIFY(client);
        QCOMPARE(client->getBrand(), brand);
        QCOMPARE(client->getModel(), model);
    }

    // The name is the first argument of every query: one that starts like an option would be
    // read as one by the tool.
    void namesThatLookLikeOptionsAreRefused()
    {
        upsLibraryNUT client;
        QVERIFY(!client.setUpsId("-l"));
        QVERIFY(!client.setUpsId("-h"));
        // The empty name is refused too, and a valid name is still accepted after the refusals.
        QVERIFY(!client.setUpsId(""));
        QVERIFY(client.setUpsId("online"));
    }

    void withoutTheToolNothingRuns()
    {
        upsLibraryNUT client;
        QTemporaryDir empty;
        // A folder without the tool and an empty path both fail. The client then stays unready,
        // and every query returns its fallback: an empty list, "Unknown", CommunicationLost, -1,
        // and false from `startMonitoring`.
        QVERIFY(!client.localizeTools(empty.path()));
        QVERIFY(!client.localizeTools(QString()));
        QVERIFY(!client.isReady());
        QVERIFY(!client.setUpsId("online"));
        QCOMPARE(client.getDefinedUps(), QStringList());
        QCOMPARE(client.getBrand(), QString("Unknown"));
        QCOMPARE(int(client.getStatus()), int(UpsStateCommunicationLost));
        QCOMPARE(client.getRemainingTime(), -1);
        QVERIFY(!client.startMonitoring(15));
    }

    void outputIsSplitIntoLines()
    {
        upsLibraryNUT client;
        // A carriage return ends a line unless it stands first; a NUL ends the piece.
        const QStringList lines =
            client.upsCommand(QDir::tempPath(), "/usr/bin/printf", {"one\\r\\n\\ntwo\\000rest\\n\\rthree\\n"});
        // printf expands the escapes: "one\r\n" ends "one", the empty line is dropped, NUL cuts
        // "rest" off "two", and "\rthree" keeps its leading CR.
        QCOMPARE(lines, QStringList({"one", "two", "\rthree"}));
        // A non-zero exit and a program that cannot start both give an empty list.
        QCOMPARE(client.upsCommand(QDir::tempPath(), "/usr/bin/false", {}), QStringList());
        QCOMPARE(client.upsCommand(QDir::tempPath(), "/no/such/program", {}), QStringList());
    }

    void pollingStartsAtOnceAndStops()
    {
        auto client = clientOf("charging");
        QVERIFY(client);
        QSignalSpy states(client.get(), &upsLibrary::sigUpdateStatus);
        QSignalSpy times(client.get(), &upsLibrary::sigUpdateRemainingTime);
        // Polls once before returning, so exactly one status signal and one time signal are
        // already there; the period in seconds becomes milliseconds (15 → 15000).
        QVERIFY(client->startMonitoring(15));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states[0][0].value<EnumUpsState>(), UpsStateOnlineCharging);
        QCOMPARE(times[0][0].toInt(), 1830);
        QCOMPARE(client->pollInterval(), 15000);
        // The period that already runs: no poll, no restart.
        QVERIFY(client->startMonitoring(15));
        QCOMPARE(states.size(), 1);
        // Period 0 stops polling. Starting again with 15 polls at once, which makes the second
        // status signal.
        QVERIFY(client->startMonitoring(0));
        QCOMPARE(client->pollInterval(), 0);
        QVERIFY(client->startMonitoring(15));
        QCOMPARE(states.size(), 2);
        QCOMPARE(client->pollInterval(), 15000);
    }

    // Last: the server goes away.
    void aServerThatIsDownMeansCommunicationLost()
    {
        auto client = clientOf("online");
        QVERIFY(client);
        // The client was made while the server ran. Once it stops, every query falls back to its
        // lost-communication value.
        server->stopServer();
        QCOMPARE(int(client->getStatus()), int(UpsStateCommunicationLost));
        QCOMPARE(client->getRemainingTime(), -1);
        QCOMPARE(client->getDefinedUps(), QStringList());
    }
};

HTOL_TEST_MAIN(TestUpsClient)
#include "tst_upsclient.moc"
