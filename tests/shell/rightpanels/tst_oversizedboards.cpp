// Boards whose board information lists far more chip slots than a board carries, through the
// main window over the pty: each slot up to the last one-byte index gets its tab and its own
// requests, none comes back under the index of an earlier slot, and the window stays usable:
// it disconnects and then connects a normal board.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "ResponseStatus.h"
#include "SlotRequests.h"
#include "WindowOnBoard.h"

#include <QSet>
#include <QTabWidget>

namespace {

// What the connection asks of every slot: the registers when each Registers tab is built, then
// each Basic tab's stored configuration.
QList<SlotRequest> connectionRequestsOf(int slotCount)
{
    QList<SlotRequest> requests;
    for (int slot = 0; slot < slotCount; ++slot)
        requests.append({CMD_READ_REGISTER, slot});
    for (int slot = 0; slot < slotCount; ++slot)
        requests += readBacksOf(slot);
    return requests;
}

QStringList tabTextsOf(const QWidget& window)
{
    QStringList texts;
    if (auto* tabs = window.findChild<QTabWidget*>("ChannelTabs"))
        for (int index = 0; index < tabs->count(); ++index)
            texts.append(tabs->tabText(index));
    return texts;
}

int tileCountOf(const QWidget& window)
{
    return window.findChildren<QWidget*>("PresentationWidget").size();
}

} // namespace

class TestOversizedBoards : public QObject
{
    Q_OBJECT

private slots:
    void everySlotUpToTheLastIndexOnce_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("chipId");
        QTest::addColumn<int>("shown");
        QTest::newRow("30 QVR4120") << 30 << 0x4114 << 30;
        QTest::newRow("300 QVR2280") << 300 << 0x006A << 256;
    }
    void everySlotUpToTheLastIndexOnce()
    {
        QFETCH(int, listed);
        QFETCH(int, chipId);
        QFETCH(int, shown);
        WindowOnBoard fixture({"--board-type", "8"});
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.board->setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS,
                                        boardInformationListing(listed, chipId)));
        QVERIFY(fixture.connectBoard());

        // Tab sets and tiles past the first few follow in later turns of the event loop.
        QVERIFY(WindowOnBoard::waitFor([&] { return tabTextsOf(*fixture.window).size() >= shown; }));
        QVERIFY(WindowOnBoard::waitFor([&] { return tileCountOf(*fixture.window) >= shown; }));
        QTest::qWait(100);
        QCOMPARE(tileCountOf(*fixture.window), shown);
        const QStringList tabs = tabTextsOf(*fixture.window);
        QCOMPARE(tabs.size(), shown);
        QCOMPARE(QSet<QString>(tabs.begin(), tabs.end()).size(), shown);
        QCOMPARE(tabs.first(), QString("A"));
        const QList<SlotRequest> expected = connectionRequestsOf(shown);
        fixture.board->waitFrames(2 + expected.size(), 20000);
        QTest::qWait(200);
        QCOMPARE(slotRequestsOf(fixture.board->frames()), expected);

        QVERIFY(fixture.disconnectBoard());
        QVERIFY(WindowOnBoard::waitFor([&] { return fixture.rightPanel() == nullptr; }));

        fixture.board = std::make_unique<SimulatedBoard>(QStringList{"--board-type", "8"});
        QVERIFY(fixture.board->isReady());
        QVERIFY(fixture.connectBoard());
        QCOMPARE(tabTextsOf(*fixture.window), QStringList({"A", "B", "C", "D"}));
    }
};

QTEST_MAIN(TestOversizedBoards)
#include "tst_oversizedboards.moc"
