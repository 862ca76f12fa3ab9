// Many connections in a row, in changing modes, against the simulated board: every panel,
// factory, tab and handler of a connection goes in time, and nothing of an earlier connection
// is reached by what a later one does.
#include "CmdNames.h"
#include "LiveObjects.h"
#include "WindowOnBoard.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {

const int cycles = 200;
static_assert(cycles % 6 == 8 % 6, "the last cycle ends at the same place of the round of modes as the eighth");

// Resident memory of this process in KiB.
long residentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

class TestConnectionCycles : public QObject
{
    Q_OBJECT

private slots:
    // The census behind the cycles below counts what is left behind, and not what Qt makes once
    // per process when it is first needed: here, as in the cycles, other widgets were painted
    // before the census took its baseline, and the first group box (the Audio-mode panel's) is
    // painted after it, which loads the image plugins and the global thread pool.
    void theCensusSeesWhatIsLeftBehind()
    {
        QPushButton earlier("Connect to port");
        earlier.grab();
        LiveObjects live;
        const LiveObjects::Census before = live.census();
        QGroupBox checkable("Output");
        checkable.setCheckable(true);
        checkable.grab();
        auto* timer = new QTimer(QCoreApplication::instance());
        auto* panel = new QWidget;
        const QStringList leftOver = LiveObjects::difference(before, live.census());
        delete timer;
        delete panel;
        QCOMPARE(leftOver, (QStringList{"QGroupBox +1", "QTimer +1", "QWidget +1"}));
    }

    void connectAndDisconnectInChangingModes()
    {
        WindowOnBoard fixture;
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.setSlots({{true, 0x4114}, {false, 0}, {true, 0x31}, {true, 0x6A}}));
        // Haptic twice in a row (the factory is replaced), then modes without a factory in
        // between (the factory survives them).
        const int modes[] = {1, 1, 2, 4, 1, 8};
        LiveObjects live;
        LiveObjects::Census baseline;
        long baselineKiB = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const int mode = modes[cycle % 6];
            QVERIFY(fixture.setMode(mode));
            QVERIFY2(fixture.connectBoard(), qPrintable(QString("cycle %1").arg(cycle)));
            QVERIFY(fixture.rightPanel());
            if (mode == 1) {
                // The board-wide buttons of this connection reach this connection's tabs: a
                // stale connection to an earlier panel would crash or answer twice.
                fixture.rightPanel()->findChild<QPushButton*>("SyncButton")->click();
                fixture.rightPanel()->findChild<QPushButton*>("SyncButton")->click();
            }
            QVERIFY(fixture.disconnectBoard());
            QVERIFY(!fixture.rightPanel());
            // By the eighth cycle every mode has been seen and a factory replaced; the last cycle
            // is at the same place of the round (a Haptic connection after another one), where
            // Qt still holds the gestures of the scroll areas just destroyed.
            if (cycle == 7) {
                baseline = live.census();
                baselineKiB = residentKiB();
            }
        }
        const QStringList leftOver = LiveObjects::difference(baseline, live.census());
        qInfo("after %d cycles: resident memory grown by %ld KiB since the eighth", cycles,
              residentKiB() - baselineKiB);
        // The factory of the last Haptic connection stays, as one did after the eighth cycle.
        QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(", ")));
    }
};

QTEST_MAIN(TestConnectionCycles)
#include "tst_connectioncycles.moc"
