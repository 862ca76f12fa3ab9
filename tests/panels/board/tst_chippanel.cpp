// The chip panel on its own: the slot tiles, which buttons it shows, and the sync indicators.
#include "CommunicationStack.h"
#include "board/ChipIdPanel.h"
#include "board/MemoryController.h"
#include "board/SyncController.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

struct Tile {
    // Holds the three PresentationLabel texts of one tile in layout order, the status label's text
    // and enabled state, and the tile's sync label. The sync label is kept as a pointer so a test
    // can read it again after later signals.
    QString slot, chipId, statusTitle, status;
    bool statusEnabled = false;
    QLabel* sync = nullptr;
};

QList<Tile> tilesOf(const ChipIdPanel& panel)
{
    QList<Tile> tiles;
    for (QWidget* widget : panel.findChildren<QWidget*>("PresentationWidget")) {
        const QList<QLabel*> labels = widget->findChildren<QLabel*>("PresentationLabel");
        auto* status = widget->findChild<QLabel*>("PresentationStatusLabel");
        // Labels 0, 1 and 2 are the slot, the chip id and the status title, matching how tiles()
        // compares them.
        tiles.append({labels.value(0)->text(), labels.value(1)->text(), labels.value(2)->text(), status->text(),
                      status->isEnabled(), widget->findChild<QLabel*>("SyncLabel")});
    }
    return tiles;
}

QStringList visibleButtons(const ChipIdPanel& panel)
{
    QStringList texts;
    QLayout* strip = panel.layout();
    // The buttons sit in the last item of the panel's top layout. If that item is not a box
    // layout, column is null and the loop yields an empty list.
    auto* column = qobject_cast<QBoxLayout*>(strip->itemAt(strip->count() - 1)->layout());
    for (int i = 0; column && i < column->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(column->itemAt(i)->widget()))
            if (!button->isHidden())
                texts << button->text();
    return texts;
}

QVector<Device::Meta> fourSlotsAandB()
{
    // Slots A and B are connected, with chip ids 0x4114 and 0x31. C and D are not connected, and D
    // carries an id that must not be shown.
    return {{true, 0x4114, 0}, {true, 0x31, 1}, {false, 0, 2}, {false, 0x4114, 3}};
}

using Buttons = QVector<ChipIdPanel::Buttons>;

} // namespace

// Lets QTest store a QVector<ChipIdPanel::Buttons> in a data column.
Q_DECLARE_METATYPE(Buttons)

class TestChipPanel : public QObject
{
    Q_OBJECT

    Communication::Stack stack; // never connected: nothing here waits for the board
    // Members are built in declaration order, so stack exists before both controllers take it.
    SyncController sync{stack};
    MemoryController memory{stack};

private slots:
    void tiles()
    {
        ChipIdPanel panel(&sync, &memory, fourSlotsAandB(), {}, nullptr);
        QCOMPARE(panel.objectName(), QString("PresentationTopMenu"));
        const QList<Tile> tiles = tilesOf(panel);
        QCOMPARE(tiles.size(), 4);
        const QStringList expected[] = {{"Slot: A", "Chip ID: 0x4114", "Status: ", "Connected"},
                                        {"Slot: B", "Chip ID: 0x31", "Status: ", "Connected"},
                                        {"Slot: C", "Chip ID: ", "Status: ", "Not Connected"},
                                        {"Slot: D", "Chip ID: ", "Status: ", "Not Connected"}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE((QStringList{tiles[i].slot, tiles[i].chipId, tiles[i].statusTitle, tiles[i].status}), expected[i]);
            // Only connected tiles have an enabled status label. No tile starts with its sync
            // indicator enabled or carrying text.
            QCOMPARE(tiles[i].statusEnabled, i < 2);
            QVERIFY(!tiles[i].sync->isEnabled());
            QVERIFY(tiles[i].sync->text().isEmpty());
        }
    }

    // A board may list slots past "Z": those go by their number, not by the characters that
    // follow "Z".
    void slotLabels_data()
    {
        QTest::addColumn<int>("slotIndex");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 0 << "Slot: A";
        QTest::newRow("last letter") << 25 << "Slot: Z";
        QTest::newRow("first past Z") << 26 << "Slot: 26";
        // 'a' - 'A' is 32, so index 32 would read "Slot: a" if letters were simply counted on past
        // 'A'.
        QTest::newRow("'a' - 'A' past A") << 32 << "Slot: 32";
        QTest::newRow("last one-byte index") << 255 << "Slot: 255";
    }
    void slotLabels()
    {
        QFETCH(int, slotIndex);
        QFETCH(QString, label);
        ChipIdPanel panel(&sync, &memory, {{true, 0x4114, uint8_t(slotIndex)}}, {}, nullptr);
        QCOMPARE(tilesOf(panel).value(0).slot, label);
    }

    void buttons_data()
    {
        QTest::addColumn<Buttons>("asked");
        QTest::addColumn<bool>("withSync");
        QTest::addColumn<bool>("withMemory");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Sync. All", "Save in memory", "Load from memory", "Factory Reset"};
        // The shown order is fixed, Sync first and Factory Reset last, whatever order the buttons
        // are asked in.
        QTest::newRow("all, in any order") << Buttons{ChipIdPanel::reset, ChipIdPanel::load, ChipIdPanel::save,
                                                      ChipIdPanel::sync}
                                           << true << true << all;
        QTest::newRow("none asked") << Buttons{} << true << true << QStringList{};
        QTest::newRow("load and sync") << Buttons{ChipIdPanel::load, ChipIdPanel::sync} << true << true
                                       << QStringList{"Sync. All", "Load from memory"};
        // The sync button needs the sync controller and the memory buttons need the memory
        // controller. An asked button whose controller is null is not shown.
        QTest::newRow("no sync controller") << Buttons{ChipIdPanel::sync, ChipIdPanel::save} << false << true
                                            << QStringList{"Save in memory"};
        QTest::newRow("no memory controller") << Buttons{ChipIdPanel::sync, ChipIdPanel::reset} << true << false
                                              << QStringList{"Sync. All"};
        QTest::newRow("no controller") << Buttons{ChipIdPanel::sync} << false << false << QStringList{};
    }
    void buttons()
    {
        QFETCH(Buttons, asked);
        QFETCH(bool, withSync);
        QFETCH(bool, withMemory);
        QFETCH(QStringList, shown);
        ChipIdPanel panel(withSync ? &sync : nullptr, withMemory ? &memory : nullptr, fourSlotsAandB(), asked,
                          nullptr);
        QCOMPARE(visibleButtons(panel), shown);
        // Hidden buttons are still built, and named for the style sheet.
        QCOMPARE(panel.findChildren<QPushButton*>("SyncButton").size(), withSync ? 1 : 0);
        // Save and load share the name MemoryPushButton, while reset has its own.
        QCOMPARE(panel.findChildren<QPushButton*>("MemoryPushButton").size(), withMemory ? 2 : 0);
        QCOMPARE(panel.findChildren<QPushButton*>("MemoryResetPushButton").size(), withMemory ? 1 : 0);
    }

    void syncIndicatorsFollowTheRequest()
    {
        ChipIdPanel panel(&sync, &memory, {{true, 0x4114, 0}, {false, 0, 1}, {true, 0x4114, 2}, {false, 0, 3}},
                          {ChipIdPanel::sync}, nullptr);
        const QList<Tile> tiles = tilesOf(panel);
        auto* button = panel.findChild<QPushButton*>("SyncButton");
        // The click enables the indicators of connected tiles only, tiles 0 and 2 here.
        button->click();
        QCOMPARE(tiles[0].sync->isEnabled(), true);
        QCOMPARE(tiles[1].sync->isEnabled(), false);
        QCOMPARE(tiles[2].sync->isEnabled(), true);
        QCOMPARE(tiles[3].sync->isEnabled(), false);
        button->click();
        for (const Tile& tile : tiles)
            QVERIFY(!tile.sync->isEnabled());
        // A request that names a slot without a tile is skipped.
        emit sync.syncToggled(true, QByteArray::fromHex("0709"));
        for (const Tile& tile : tiles)
            QVERIFY(!tile.sync->isEnabled());
    }

    // A board claiming more slots than any carries gets its tiles over a few turns of the event
    // loop, in slot order; a tile built after a sync request still shows it.
    void manyTilesComeInTurnsAndKeepTheSyncState()
    {
        QVector<Device::Meta> devices;
        for (uint8_t slot = 0; slot < 20; ++slot)
            devices.append({true, 0x4114, slot});
        ChipIdPanel panel(&sync, &memory, devices, {ChipIdPanel::sync}, nullptr);
        // Right after construction there are fewer than 20 tiles. The rest are added on later
        // event-loop turns.
        QVERIFY(tilesOf(panel).size() < 20);
        // Names slots 0 and 15. Slot 15's tile may not exist yet when this is emitted.
        emit sync.syncToggled(true, QByteArray::fromHex("000F"));
        QTRY_COMPARE(tilesOf(panel).size(), 20);
        const QList<Tile> tiles = tilesOf(panel);
        for (int slot = 0; slot < 20; ++slot) {
            // With 20 slots every label is a letter, A through T.
            QCOMPARE(tiles[slot].slot, QString("Slot: ") + QChar('A' + slot));
            QCOMPARE(tiles[slot].sync->isEnabled(), slot == 0 || slot == 15);
        }
    }

    void aSlotIndexTwiceShowsBothTiles()
    {
        ChipIdPanel panel(&sync, &memory, {{true, 0x4114, 1}, {true, 0x31, 1}}, {}, nullptr);
        const QList<Tile> tiles = tilesOf(panel);
        QCOMPARE(tiles.size(), 2);
        // Both tiles carry index 1, and the test expects only the second one to be enabled.
        emit sync.syncToggled(true, QByteArray::fromHex("01"));
        QVERIFY(!tiles[0].sync->isEnabled());
        QVERIFY(tiles[1].sync->isEnabled());
    }

    // A strip taken off the window no longer follows "Sync. All": neither its tiles nor its
    // button show what the board-wide controller does after.
    void aRetiredStripNoLongerFollowsSync()
    {
        ChipIdPanel panel(&sync, &memory, fourSlotsAandB(), {ChipIdPanel::sync}, nullptr);
        const QList<Tile> tiles = tilesOf(panel);
        auto* button = panel.findChild<QPushButton*>("SyncButton");
        panel.retire();
        emit sync.syncToggled(true, QByteArray::fromHex("0001"));
        emit sync.activateSync(true);
        // The strip is disabled, and so all its labels are: what counts is their own state.
        for (const Tile& tile : tiles)
            QVERIFY(!tile.sync->isEnabledTo(&panel));
        // The button stays unchecked and keeps its idle text even though activateSync(true) was
        // emitted.
        QVERIFY(!button->isChecked());
        QCOMPARE(button->text(), QString("Sync. All"));
    }
};

QTEST_MAIN(TestChipPanel)
#include "tst_chippanel.moc"
