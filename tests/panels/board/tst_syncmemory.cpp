// The board-wide sync and memory buttons against the simulated board: what each press and each
// reported sync state sends.
#include "BoardLink.h"
#include "CmdNames.h"
#include "board/MemoryController.h"
#include "board/MemoryWidget.h"
#include "board/SyncController.h"
#include "board/SyncWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

QVector<Device::Meta> boardOf(const QVector<bool>& enabled)
{
    QVector<Device::Meta> devices;
    for (int i = 0; i < enabled.size(); ++i)
        devices.append(Device::Meta{enabled[i], 0x4114, uint8_t(i)});
    return devices;
}

QByteArray enableSync(int on, const QByteArray& clientId, const QByteArray& ids)
{
    QByteArray payload(1, char(on));
    // A zero byte and a one-byte size put the client id's length in two big-endian bytes for ids
    // under 256 bytes. "PlaybackController-0" has 20 characters, giving 00 14.
    payload += char(0) + QByteArray(1, char(clientId.size())) + clientId;
    // "default" has 7 characters, hence the fixed 0007 in front of it.
    payload += QByteArray::fromHex("0007") + "default";
    // The slot list gets its size as two big-endian bytes. Slots 00 02 are preceded by 00 02.
    payload += char(ids.size() >> 8) + QByteArray(1, char(ids.size() & 0xFF)) + ids;
    return payload;
}

QList<int> commandsOf(const QList<SimulatedFrame>& frames)
{
    QList<int> commands;
    for (const SimulatedFrame& frame : frames)
        commands << frame.command;
    return commands;
}

// One board's sync button, as the chip panel holds it.
struct SyncButton {
    SyncButton(const QVector<Device::Meta>& devices, SyncController& controller)
        : widget(devices, controller, &holder)
        , button(holder.findChild<QPushButton*>("SyncButton"))
    {
    }
    QWidget holder;
    SyncWidget widget;
    QPushButton* button;
};

} // namespace

class TestSyncMemory : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    // Recreated for every test by init and torn down by cleanup, so frames from one test never
    // reach the next.
    std::unique_ptr<Communication::Stack> stack;

    QList<SimulatedFrame> framesAfter(int count)
    {
        // Waiting for count frames only paces the test, and its result is not used. The frames are
        // read from the board after a further 100 ms, so any extra frame shows up in the size
        // check.
        const QList<SimulatedFrame> frames = board->waitFrames(count);
        QTest::qWait(100); // nothing more may follow
        return board->frames();
    }

private slots:
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void syncAllSendsEnableSyncForTheConnectedSlots()
    {
        SyncController controller(*stack);
        QSignalSpy toggled(&controller, &SyncController::syncToggled);
        SyncButton sync(boardOf({true, false, true, false}), controller);
        QCOMPARE(sync.button->text(), QString("Sync. All"));
        // Two connected slots out of four are enough to enable the button.
        QVERIFY(sync.button->isEnabled() && sync.button->isCheckable() && !sync.button->isChecked());

        sync.button->click();
        QCOMPARE(sync.button->text(), QString("Desync. All"));
        // Told at once, before the board answers.
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled[0][0].toBool(), true);
        // The signal carries the connected slots, 0 and 2, one byte each.
        QCOMPARE(toggled[0][1].toByteArray(), QByteArray::fromHex("0002"));
        QList<SimulatedFrame> frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].command, int(CMD_ENABLE_SYNC));
        // The client id names the first connected slot. The slot list is the same as in the
        // signal.
        QCOMPARE(frames[0].payload, enableSync(1, "PlaybackController-0", QByteArray::fromHex("0002")));

        // Cleared so the second click's frame is counted on its own.
        QVERIFY(board->clearFrames());
        sync.button->click();
        QCOMPARE(sync.button->text(), QString("Sync. All"));
        frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].payload, enableSync(0, "PlaybackController-0", QByteArray::fromHex("0002")));
    }

    void theFirstConnectedSlotLeads()
    {
        SyncController controller(*stack);
        SyncButton sync(boardOf({false, true, false, true}), controller);
        sync.button->click();
        const QList<SimulatedFrame> frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        // Slot 0 is not connected, so slot 1 leads and names the client. Slots 1 and 3 are listed.
        QCOMPARE(frames[0].payload, enableSync(1, "PlaybackController-1", QByteArray::fromHex("0103")));
    }

    void anEmptyListNamesSlotZero()
    {
        SyncController controller(*stack);
        controller.enableSync(true, QByteArray());
        const QList<SimulatedFrame> frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        // With no slots the client still names slot 0, and the list goes out with size 00 00.
        QCOMPARE(frames[0].payload, enableSync(1, "PlaybackController-0", QByteArray()));
    }

    void oneSlotCannotSync_data()
    {
        QTest::addColumn<QVector<bool>>("enabled");
        // Every row has fewer than two connected slots.
        QTest::newRow("one of four") << QVector<bool>{false, false, true, false};
        QTest::newRow("none") << QVector<bool>{false, false};
        QTest::newRow("single slot board") << QVector<bool>{true};
    }
    void oneSlotCannotSync()
    {
        QFETCH(QVector<bool>, enabled);
        SyncController controller(*stack);
        SyncButton sync(boardOf(enabled), controller);
        // With fewer than two connected slots the button is disabled.
        QVERIFY(!sync.button->isEnabled());
        // Even when a report checks it, a lone slot sends nothing.
        controller.setSyncButton(true);
        QVERIFY(sync.button->isChecked());
        QCOMPARE(sync.button->text(), QString("Desync. All"));
        QTest::qWait(300);
        QVERIFY(board->frames().isEmpty());
    }

    void reportedSyncStateDrivesTheButton()
    {
        SyncController controller(*stack);
        SyncButton sync(boardOf({true, true}), controller);

        // One synchronised slot makes the board synchronised, and the button says so to the board.
        controller.setSyncButton(true);
        QVERIFY(sync.button->isChecked());
        // A sync report on an unchecked button checks it and sends enable sync for the board's
        // slots 0 and 1.
        QList<SimulatedFrame> frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].payload, enableSync(1, "PlaybackController-0", QByteArray::fromHex("0001")));
        QVERIFY(board->clearFrames());

        // A state the button already has changes nothing.
        controller.setSyncButton(true);
        // One report of lost sync keeps it; a sync report in between restarts the count.
        controller.setSyncButton(false);
        QVERIFY(sync.button->isChecked());
        controller.setSyncButton(true);
        controller.setSyncButton(false);
        QVERIFY(sync.button->isChecked());
        QTest::qWait(300);
        QVERIFY(board->frames().isEmpty());

        // As many reports of lost sync as there are slots free the board.
        controller.setSyncButton(false);
        QVERIFY(!sync.button->isChecked());
        QCOMPARE(sync.button->text(), QString("Sync. All"));
        frames = framesAfter(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].payload, enableSync(0, "PlaybackController-0", QByteArray::fromHex("0001")));
    }

    // Each button counts its own board's reports: another board's, or the count left by an
    // earlier connection, do not release it.
    void everyButtonCountsApart()
    {
        SyncController first(*stack);
        SyncController second(*stack);
        SyncButton a(boardOf({true, true}), first);
        SyncButton b(boardOf({true, true}), second);
        first.setSyncButton(true);
        second.setSyncButton(true);
        first.setSyncButton(false);
        second.setSyncButton(false);
        QVERIFY(a.button->isChecked());
        QVERIFY(b.button->isChecked());

        {
            SyncController earlier(*stack);
            // Three slots and two lost-sync reports leave this board one short of release. The
            // count must not outlive this controller.
            SyncButton old(boardOf({true, true, true}), earlier);
            earlier.setSyncButton(false);
            earlier.setSyncButton(false);
        }
        SyncController later(*stack);
        SyncButton current(boardOf({true, true, true}), later);
        later.setSyncButton(true);
        // On a three-slot board one lost-sync report keeps the new button checked, which shows no
        // earlier count carried over.
        later.setSyncButton(false);
        QVERIFY(current.button->isChecked());
    }

    void theButtonOutlivesItsController()
    {
        auto controller = std::make_unique<SyncController>(*stack);
        SyncButton sync(boardOf({true, true}), *controller);
        // The controller is destroyed first, and the click below must then send nothing to the
        // board.
        controller.reset();
        sync.button->click();
        QTest::qWait(300);
        QVERIFY(board->frames().isEmpty());
    }

    void memoryCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<int>("loads");
        QTest::newRow("save") << "Save in memory" << QList<int>{CMD_SAVE_CONFIG} << 0;
        QTest::newRow("load") << "Load from memory" << QList<int>{CMD_LOAD_CONFIG} << 1;
        // Factory Reset sends the reset and then a load, and like Load it emits loadConfigToggled
        // once.
        QTest::newRow("reset") << "Factory Reset" << QList<int>{CMD_RESET_CONFIG, CMD_LOAD_CONFIG} << 1;
    }
    void memoryCommands()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, commands);
        QFETCH(int, loads);
        MemoryController controller(*stack);
        QSignalSpy loaded(&controller, &MemoryController::loadConfigToggled);
        QWidget holder;
        MemoryWidget memory(boardOf({true, false, true}), controller, &holder);
        QPushButton* pressed = nullptr;
        for (QPushButton* candidate : holder.findChildren<QPushButton*>())
            if (candidate->text() == button)
                pressed = candidate;
        QVERIFY(pressed && pressed->isEnabled());
        pressed->click();
        QCOMPARE(loaded.count(), loads);
        if (loads)
            QCOMPARE(loaded[0][0].toByteArray(), QByteArray::fromHex("0002"));
        const QList<SimulatedFrame> frames = framesAfter(commands.size());
        QCOMPARE(commandsOf(frames), commands);
        // Each memory command goes out with an empty payload.
        for (const SimulatedFrame& frame : frames)
            QVERIFY(frame.payload.isEmpty());
    }

    void memoryButtons()
    {
        MemoryController controller(*stack);
        QWidget holder;
        MemoryWidget memory(boardOf({true}), controller, &holder);
        QVBoxLayout column(&holder);
        // addButtons appends to the given layout, so its items can be read back in order.
        memory.addButtons(column);
        QStringList order, names;
        for (int i = 0; i < column.count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(column.itemAt(i)->widget());
            order << button->text();
            names << button->objectName();
        }
        QCOMPARE(order, (QStringList{"Save in memory", "Load from memory", "Factory Reset"}));
        QCOMPARE(names, (QStringList{"MemoryPushButton", "MemoryPushButton", "MemoryResetPushButton"}));
    }
};

QTEST_MAIN(TestSyncMemory)
#include "tst_syncmemory.moc"
