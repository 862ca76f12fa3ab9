#include "PtyPair.h"
#include "serialcontroller.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class TestSerialController : public QObject
{
    Q_OBJECT

private slots:
    void opensOnceOnly()
    {
        PtyPair pty;
        QVERIFY(pty.isOpen());
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        QVERIFY(!controller.connectSerialPort(pty.slavePath()));
        QVERIFY(controller.isOpen());
        controller.disconnectSerialPort();
        QVERIFY(!controller.isOpen());
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
    }

    void missingPortFailsToOpen()
    {
        SerialController controller;
        QVERIFY(!controller.connectSerialPort(QStringLiteral("/dev/does-not-exist")));
        QVERIFY(!controller.isOpen());
    }

    void sendingOnAClosedPortDoesNothing()
    {
        PtyPair pty;
        SerialController controller;
        controller.sendData("abc");
        QTest::qWait(50);
        QVERIFY(pty.readAvailable().isEmpty());
    }

    void writesReachTheLine()
    {
        PtyPair pty;
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        controller.sendData(QByteArray("\xE7\x00\x01\x42", 4));
        QByteArray arrived;
        QTRY_VERIFY_WITH_TIMEOUT((arrived += pty.readAvailable()).size() >= 4, 2000);
        QCOMPARE(arrived, QByteArray("\xE7\x00\x01\x42", 4));
    }

    // More than one read's worth waiting at one notification must all come up, in order, in
    // chunks the link layer takes: Qt does not notify again for bytes it already holds.
    void burstIsDeliveredWhole()
    {
        PtyPair pty;
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        QByteArray received;
        int largestChunk = 0;
        connect(&controller, &SerialController::dataRx, this, [&](QByteArray data) {
            received += data;
            largestChunk = std::max(largestChunk, int(data.size()));
        });
        QByteArray burst(4000, '\0');
        for (int i = 0; i < burst.size(); ++i)
            burst[i] = char(i * 7);
        QVERIFY(pty.write(burst));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), burst.size(), 3000);
        QCOMPARE(received, burst);
        QVERIFY(largestChunk <= SerialController::maxReadChunk);
    }

    // Once per burst of received bytes, after the line has stayed silent; never for a line that
    // received nothing or was closed in the meantime.
    void quietIsReportedOnceAfterEachBurst()
    {
        PtyPair pty;
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        QSignalSpy quiet(&controller, &SerialController::lineQuiet);
        QSignalSpy data(&controller, &SerialController::dataRx);
        const int quietTime = SerialController::quietIntervalMs;
        QTest::qWait(3 * quietTime);
        QCOMPARE(quiet.count(), 0);

        QVERIFY(pty.write("ab"));
        QTRY_COMPARE_WITH_TIMEOUT(quiet.count(), 1, 3000);
        QTest::qWait(3 * quietTime);
        QCOMPARE(quiet.count(), 1);

        data.clear();
        QVERIFY(pty.write("cd"));
        QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty(), 3000);
        controller.disconnectSerialPort();
        QTest::qWait(3 * quietTime);
        QCOMPARE(quiet.count(), 1);
    }

    // Bytes that reached the line while the program was busy are handed up before the quiet
    // check runs, so a busy program does not take a flowing line for a quiet one.
    void bytesWaitingBehindABusyProgramComeBeforeQuiet()
    {
        PtyPair pty;
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        QString order;
        connect(&controller, &SerialController::dataRx, this, [&order](QByteArray bytes) {
            if (!bytes.isEmpty())
                order += 'D';
        });
        connect(&controller, &SerialController::lineQuiet, this, [&order] { order += 'Q'; });
        QVERIFY(pty.write("abc"));
        // Caught at once, so that the quiet check of these bytes is still pending below.
        QElapsedTimer clock;
        clock.start();
        while (!order.contains('D') && clock.elapsed() < 3000)
            QTest::qWait(1);
        order.clear();
        QVERIFY(pty.write("def"));
        QThread::msleep(3 * SerialController::quietIntervalMs);
        QTRY_VERIFY_WITH_TIMEOUT(order.contains('Q'), 3000);
        QCOMPARE(order, QString("DQ"));
    }

    // A hung-up line keeps failing reads on Linux; it must count as the device lost, once,
    // and stop the spin by closing the line.
    void hangUpReportsTheDeviceLostOnce()
    {
        PtyPair pty;
        SerialController controller;
        QVERIFY(controller.connectSerialPort(pty.slavePath()));
        QSignalSpy lost(&controller, &SerialController::deviceDisconnected);
        QSignalSpy data(&controller, &SerialController::dataRx);
        pty.hangUp();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
        QTest::qWait(300);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!controller.isOpen());
        QVERIFY(data.count() < 5);
    }
};

QTEST_GUILESS_MAIN(TestSerialController)
#include "tst_serialcontroller.moc"
