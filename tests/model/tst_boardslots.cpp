/*
 * Checks the board-support table and the audio channel-name lookup using data-driven Qt Test
 * slots. Each x_data slot declares columns and rows, and Qt Test then runs slot x once per row,
 * reading the row with QFETCH. Board records returned by findBspAttributes are flattened by
 * describe into one string per slot, so a whole board compares as a single QStringList. A
 * namespace-scope value reads the stereo channel map during static initialisation, so the channel
 * test also shows the map is usable before main runs. The chip ID that each slot names is
 * cross-checked against icMap from the chip table.
 */
#include "BoardAttributes.h"
#include "ChipTable.h"
#include "audioChannels.h"

#include <QtTest>

#include <stdexcept>

namespace {

using ChannelNames = std::map<unsigned char, std::string>;

// Read while other translation units are still being initialised.
const std::size_t stereoNamesSeenBeforeMain = audio::getChannelIndexToChannelNameMap(2).size();

// One line per slot: index, name, chip ID, default audio channel, then its outputs.
QStringList describe(const Board::BspAttributes& board)
{
    QStringList lines;
    for (const Board::BspSlot& slot : board.bspSlots) {
        // The chip ID is printed as at least four zero-padded lowercase hex digits, so chip 0x6A
        // appears as "006a" and 0x4114 as "4114", matching the expected strings in
        // supportedBoards_data.
        QString line = QStringLiteral("%1 \"%2\" %3 audio %4:")
                           .arg(slot.index)
                           .arg(QString::fromStdString(slot.name))
                           .arg(slot.chipId, 4, 16, QLatin1Char('0'))
                           .arg(slot.defaultAudioChannel);
        // Outputs are appended after the colon in stored order, each as index, quoted name and
        // "on" or "off". A slot with no outputs would end at the colon.
        for (const Board::Output& output : slot.outputs) {
            line += QStringLiteral(" %1 \"%2\" %3")
                        .arg(output.index)
                        .arg(QString::fromStdString(output.name))
                        .arg(output.enabledByDefault ? "on" : "off");
        }
        lines << line;
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies the rows
// for the slot of the same stem.
class TestBoardSlots : public QObject {
    Q_OBJECT

private slots:
    void supportedBoards_data();
    void supportedBoards();
    void unsupportedBoardsFindNothing_data();
    void unsupportedBoardsFindNothing();
    void slotChipsAreInTheChipTable();
    void channelNames_data();
    void channelNames();
    void otherChannelCountsThrow_data();
    void otherChannelCountsThrow();
};

// Board types are written as plain ints and cast to BoardSupportType in the test. Type 21 expects
// a single audio channel and one slot carrying four outputs, of which only output 0 is on.
void TestBoardSlots::supportedBoards_data()
{
    QTest::addColumn<int>("boardType");
    QTest::addColumn<int>("audioChannels");
    QTest::addColumn<QStringList>("slotLines");

    QTest::newRow("PCB 136 B1") << 20 << 2
                                << QStringList{R"(0 "Ch A." 006a audio 0: 0 "Channel A" on)",
                                               R"(1 "Ch B" 006a audio 1: 0 "Channel B" on)"};
    QTest::newRow("PCB 136 B2") << 22 << 2
                                << QStringList{R"(0 "Slot A" 006a audio 0: 0 "Channel A" on)",
                                               R"(1 "Slot B" 006a audio 1: 0 "Channel B" on)"};
    QTest::newRow("PCB 160 QVR4120")
        << 21 << 1
        << QStringList{
               R"(0 "Slot A" 4114 audio 0: 0 "Channel 0" on 1 "Channel 1" off 2 "Channel 2" off 3 "Channel 3" off)"};
    // The four slots share chip 0031 and alternate default audio channel 0, 1, 0, 1, which stays
    // below the board's two channels as slotChipsAreInTheChipTable requires.
    QTest::newRow("PCB 187 QVR7350") << 24 << 2
                                     << QStringList{R"(0 "Slot A" 0031 audio 0: 0 "Channel A" on)",
                                                    R"(1 "Slot B" 0031 audio 1: 0 "Channel A" off)",
                                                    R"(2 "Slot C" 0031 audio 0: 0 "Channel A" off)",
                                                    R"(3 "Slot D" 0031 audio 1: 0 "Channel A" off)"};
}

void TestBoardSlots::supportedBoards()
{
    QFETCH(int, boardType);
    QFETCH(int, audioChannels);
    QFETCH(QStringList, slotLines);

    // findBspAttributes returns a pointer that is null when no record exists, so QVERIFY stops the
    // row before it is dereferenced.
    const Board::BspAttributes* board = Board::findBspAttributes(BoardSupportType(boardType));
    QVERIFY(board);
    QCOMPARE(int(board->boardType), boardType);
    QCOMPARE(int(board->audioChannelCount), audioChannels);
    QCOMPARE(describe(*board), slotLines);
    // A second lookup must return the same address, so callers may hold on to the pointer across
    // calls.
    QCOMPARE(Board::findBspAttributes(BoardSupportType(boardType)), board); // one record for the whole run
}

void TestBoardSlots::unsupportedBoardsFindNothing_data()
{
    QTest::addColumn<int>("boardType");

    // The list mixes gaps between supported types (8, 10, 19, 23, 25) with the extremes 0 and
    // 0xFFFF. addRow names each row after its number.
    for (int type : {0, 8, 10, 19, 23, 25, 0xFFFF})
        QTest::addRow("%d", type) << type;
}

void TestBoardSlots::unsupportedBoardsFindNothing()
{
    QFETCH(int, boardType);

    QVERIFY(!Board::findBspAttributes(BoardSupportType(boardType)));
}

void TestBoardSlots::slotChipsAreInTheChipTable()
{
    // Each slot's chipId must be a key of icMap, and its default audio channel must be a valid
    // index: channel 1 on a two-channel board passes, while 2 would fail.
    for (BoardSupportType type : {BOARD_PCB_136_B1_DEVKIT, BOARD_PCB_160_B1_QVR4120_DEVKIT, BOARD_PCB_136_B2_DEVKIT,
                                  BOARD_PCB_187_B1_QVR7350_DEVKIT}) {
        const Board::BspAttributes* board = Board::findBspAttributes(type);
        QVERIFY(board);
        for (const Board::BspSlot& slot : board->bspSlots) {
            QVERIFY(icMap().contains(slot.chipId));
            QVERIFY(slot.defaultAudioChannel < board->audioChannelCount);
        }
    }
}

void TestBoardSlots::channelNames_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("mono") << 1 << QStringList{"Mono"};
    QTest::newRow("stereo") << 2 << QStringList{"Left", "Right"};
}

void TestBoardSlots::channelNames()
{
    QFETCH(int, channelCount);
    QFETCH(QStringList, names);

    // This checks the value captured during static initialisation. Two entries means the stereo
    // map was already filled before main.
    QCOMPARE(stereoNamesSeenBeforeMain, std::size_t(2));
    const ChannelNames& channels = audio::getChannelIndexToChannelNameMap(static_cast<unsigned char>(channelCount));
    QStringList actual;
    int expectedIndex = 0;
    // Iteration follows the map's ascending key order, so indices must run 0, 1, … with no gaps.
    // Names are collected in that order, giving "Left", "Right" for two channels.
    for (const auto& [index, name] : channels) {
        QCOMPARE(int(index), expectedIndex++);
        actual << QString::fromStdString(name);
    }
    QCOMPARE(actual, names);
}

void TestBoardSlots::otherChannelCountsThrow_data()
{
    QTest::addColumn<int>("channelCount");

    // Counts 0 and 3 lie on either side of the supported 1 and 2. Both fit in unsigned char, so
    // the cast keeps their values.
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
}

void TestBoardSlots::otherChannelCountsThrow()
{
    QFETCH(int, channelCount);

    // The lookup must throw std::out_of_range. The row fails if nothing is thrown or if another
    // exception type escapes.
    QVERIFY_EXCEPTION_THROWN(audio::getChannelIndexToChannelNameMap(static_cast<unsigned char>(channelCount)),
                             std::out_of_range);
}

// QTEST_GUILESS_MAIN generates a main with a QCoreApplication, so no display is needed. The
// included moc file supplies the meta-object code for the Q_OBJECT class defined in this source.
QTEST_GUILESS_MAIN(TestBoardSlots)
#include "tst_boardslots.moc"
