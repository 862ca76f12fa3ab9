#include "PtyPair.h"
#include "serialcontroller.h"

#include <QSignalSpy>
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
