/*
 * Checks that the Python bridge refuses every call and reports the failure when its module cannot
 * be found beside the program. It also checks that a decoy module of the same name, placed in the
 * working folder and on PYTHONPATH, is never run. initTestCase plants the decoy before any bridge
 * exists. The single test then builds the bridge and watches both the message boxes and the marker
 * file the decoy would create.
 */
#include "HtolTestMain.h"
#include "ModalAnswerer.h"
#include "supply/PyVisaIntf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using PythonWrapper::pyVisaIntf;

// This program has no module beside it. A module planted in the working folder or named by
// PYTHONPATH must not be run in its place.
class TestPythonBridgeMissing : public QObject
{
    Q_OBJECT

    QTemporaryDir planted;

private slots:
    void initTestCase()
    {
        const QString marker = planted.filePath("planted-module-ran");
        QFile module(planted.filePath("pythonVisaModule.py"));
        QVERIFY(module.open(QIODevice::WriteOnly));
        // Importing the planted module only creates the marker file, so the marker's existence is
        // the evidence that it ran; the path is wrapped in quotes to form a Python string literal.
        module.write(QString("open(%1, 'w').close()\nclass pythonVisaClass:\n    pass\n")
                         .arg("'" + marker + "'")
                         .toUtf8());
        module.close();
        // PYTHONPATH and the current folder both point at the decoy, so a bridge that searched
        // either would create the marker.
        qputenv("PYTHONPATH", planted.path().toLocal8Bit());
        QVERIFY(QDir::setCurrent(planted.path()));
    }

    void aMissingModuleIsReportedOnceAndNothingRuns()
    {
        ModalAnswerer user;
        pyVisaIntf bridge;
        // The look-up already happened in the constructor: the bridge is not ready and has raised
        // its box before any call is made.
        QVERIFY(!bridge.isReady());
        QVERIFY(user.waitForBoxes(1));
        QVERIFY2(user.texts()[0].contains("No module named 'pythonVisaModule'"), qPrintable(user.texts()[0]));
        QVERIFY(!QFile::exists(planted.filePath("planted-module-ran")));

        // On a bridge that is not ready each of these calls returns false or empty without raising
        // another box, as the count of one below checks.
        QVERIFY(!bridge.openSession("@py"));
        QCOMPARE(bridge.getListResources(""), QStringList());
        QVERIFY(!bridge.openResource("TCPIP0::127.0.0.1::1::SOCKET"));
        QVERIFY(!bridge.write("OUTPut on"));
        QCOMPARE(bridge.query("*IDN?"), QString());
        QCOMPARE(user.boxes().size(), 1);

        // A new look-up reports again.
        QVERIFY(!bridge.init());
        // init() repeats the look-up and adds exactly one more box, and the decoy still has not
        // run.
        QCOMPARE(user.boxes().size(), 2);
        QVERIFY(!QFile::exists(planted.filePath("planted-module-ran")));
    }
};

HTOL_TEST_MAIN(TestPythonBridgeMissing)
#include "tst_pythonbridgemissing.moc"
