/*
 * Drives the pyVisaIntf bridge to Python against a module whose methods fail on chosen inputs,
 * while ModalAnswerer records every message box the bridge shows. A failing call shows two boxes,
 * first the captured Python output with its traceback and then a short message, unless the bridge
 * is set non-interactive. A bridge holds one resource at a time, and it stays usable after any
 * failure. The interpreter lives for the whole process and is shared by all bridges.
 */
#include "HtolTestMain.h"
#include "ModalAnswerer.h"
#include "supply/PyVisaIntf.h"

#include <QtTest>

using PythonWrapper::pyVisaIntf;

// The bridge against a stand-in module laid beside this program, whose methods fail on chosen
// inputs.
class TestPythonBridge : public QObject
{
    Q_OBJECT

private slots:
    void resourcesComeLastFirst_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QStringList>("resources");
        // An empty query lists three resources, which come back in reverse order. A result that is
        // not a tuple gives an empty list, and items that are not texts are skipped.
        QTest::newRow("tuple") << QByteArray("") << QStringList({"C", "B", "A"});
        QTest::newRow("not a tuple") << QByteArray("list") << QStringList();
        QTest::newRow("texts among other items") << QByteArray("mixed") << QStringList({"C", "A"});
    }

    void resourcesComeLastFirst()
    {
        QFETCH(QByteArray, query);
        QFETCH(QStringList, resources);
        ModalAnswerer user;
        pyVisaIntf bridge;
        QVERIFY(bridge.isReady());
        QCOMPARE(bridge.getListResources(query.constData()), resources);
        QVERIFY(user.boxes().isEmpty());
    }

    void sessionFailureShowsItsMessage()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        QVERIFY(bridge.openSession("@py"));
        // The failed session shows a single warning box with no title.
        QVERIFY(!bridge.openSession("@sim"));
        QCOMPARE(user.texts(), QStringList("openSession result: Problem encountered!"));
        QCOMPARE(user.boxes()[0].icon, QMessageBox::Warning);
        QCOMPARE(user.boxes()[0].title, QString());
    }

    void oneResourceAtATime()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        // An empty name fails without showing any box.
        QVERIFY(!bridge.openResource(""));
        QVERIFY(bridge.openResource("first"));
        QVERIFY(!bridge.openResource("second"));
        QCOMPARE(user.texts(), QStringList("resource shall be closed first!"));
        QCOMPARE(bridge.query("*IDN?"), QString("answer to *IDN?"));
        QVERIFY(bridge.closeResource("first"));
        // Closing a resource that is already closed fails.
        QVERIFY(!bridge.closeResource("first"));
        QCOMPARE(user.texts().last(), QString("resource properly closed!"));
        QVERIFY(bridge.openResource("second"));
    }

    void anExceptionShowsTheCapturedTracebackThenItsMessage()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        QVERIFY(!bridge.openResource("broken"));
        QCOMPARE(user.boxes().size(), 2);
        const QString report = user.texts()[0];
        QVERIFY2(report.contains("OSError: no instrument at broken"), qPrintable(report));
        QVERIFY(report.contains("Traceback"));
        // Everything since the start, the module's own print included.
        QVERIFY(report.contains("fixture module loaded"));
        QCOMPARE(user.texts()[1], QString("openResource : Problem encountered!"));
        // After the exception the bridge can still open another resource.
        QVERIFY(bridge.openResource("after"));
    }

    // PyErr_Print on a SystemExit used to end the whole program.
    void aSystemExitIsReportedAndTheProgramGoesOn()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        // The SystemExit is caught and reported like any other exception, and the bridge goes on
        // working.
        QVERIFY(!bridge.openResource("exit"));
        QCOMPARE(user.boxes().size(), 2);
        QVERIFY2(user.texts()[0].contains("SystemExit: 3"), qPrintable(user.texts()[0]));
        QCOMPARE(user.texts()[1], QString("openResource : Problem encountered!"));
        QVERIFY(bridge.openResource("fine"));
        QCOMPARE(bridge.query("VOLTage?"), QString("answer to VOLTage?"));
    }

    void queriesAndWritesFailQuietly()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        QVERIFY(bridge.openResource("supply"));
        // Empty or failing writes return false, and a failing query returns an empty string, all
        // without a box.
        QVERIFY(!bridge.write(""));
        QVERIFY(!bridge.write("fail"));
        QVERIFY(bridge.write("OUTPut on"));
        QCOMPARE(bridge.query("fail?"), QString());
        QVERIFY(user.boxes().isEmpty());
    }

    void aResourceThatWillNotCloseStaysOpen()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        QVERIFY(bridge.openResource("stuck"));
        // The failed close leaves "stuck" open, so the next open is refused.
        QVERIFY(!bridge.closeResource("stuck"));
        QCOMPARE(user.boxes().size(), 2);
        QVERIFY(user.texts()[0].contains("RuntimeError: cannot close stuck"));
        QCOMPARE(user.texts()[1], QString("close : Problem encountered!"));
        QVERIFY(!bridge.openResource("other"));
        QCOMPARE(user.texts().last(), QString("resource shall be closed first!"));
    }

    void quietBridgesShowNoBoxes()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        bridge.setInteractive(false);
        QVERIFY(bridge.openResource("gone"));
        QVERIFY(bridge.closeResource("gone"));
        QVERIFY(!bridge.openResource("broken"));
        // Gives any queued box a chance to show before checking that none did.
        QTest::qWait(100);
        QVERIFY(user.boxes().isEmpty());
    }

    // Bridges come and go; the interpreter and what it holds stay for the whole process.
    void bridgesShareTheOneInterpreter()
    {
        ModalAnswerer user;
        for (int round = 0; round < 3; ++round) {
            auto bridge = std::make_unique<pyVisaIntf>();
            QVERIFY(bridge->isReady());
            QVERIFY(bridge->openSession("@py"));
            // Each new bridge finds the interpreter ready and lists the module's three resources
            // again.
            QCOMPARE(bridge->getListResources("").size(), 3);
        }
        pyVisaIntf first;
        pyVisaIntf second;
        // The one-resource rule holds per bridge, so two bridges each open their own resource at
        // the same time.
        QVERIFY(first.openResource("one"));
        QVERIFY(second.openResource("two"));
        QVERIFY(user.boxes().isEmpty());
    }
};

HTOL_TEST_MAIN(TestPythonBridge)
#include "tst_pythonbridge.moc"
