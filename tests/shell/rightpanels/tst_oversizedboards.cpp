// Boards whose board information lists far more chip slots than a board carries, through the
// main window over the pty: each slot up to the last one-byte index gets its tab and its own
// requests, none comes back under the index of an earlier slot, slots past "Z" go by their
// number, and the window stays usable: no wider than a 1366 px screen, the tiles scroll
// sideways with the board-wide buttons in view, and it disconnects and then connects a normal
// board.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "ResponseStatus.h"
#include "SlotRequests.h"
#include "WindowOnBoard.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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

QList<QWidget*> tilesOf(const QWidget& window)
{
    return window.findChildren<QWidget*>("PresentationWidget");
}

int tileCountOf(const QWidget& window)
{
    return tilesOf(window).size();
}

QScrollArea* tileRowOf(const QWidget& window)
{
    return window.findChild<QScrollArea*>("ChipTileScrollArea");
}

bool showsWhole(const QWidget& window, const QWidget& widget)
{
    return widget.isVisible() && window.rect().contains(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()));
}

// The chip strip's buttons that show whole inside the window, sorted.
QStringList buttonsInView(const QWidget& window)
{
    QStringList texts;
    for (const QPushButton* button : window.findChild<QWidget*>("PresentationTopMenu")->findChildren<QPushButton*>())
        if (showsWhole(window, *button))
            texts.append(button->text());
    texts.sort();
    return texts;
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
        QCOMPARE(tabs.at(25), QString("Z"));
        QCOMPARE(tabs.at(26), QString("26"));
        QCOMPARE(tabs.last(), QString::number(shown - 1));
        QCOMPARE(tilesOf(*fixture.window).last()->findChild<QLabel*>("PresentationLabel")->text(),
                 "Slot: " + QString::number(shown - 1));

        // The tiles scroll sideways, the last one into view, and the buttons stay where they can
        // be clicked.
        QScrollArea* tileRow = tileRowOf(*fixture.window);
        QVERIFY(tileRow);
        QVERIFY(WindowOnBoard::waitFor([&] { return tileRow->horizontalScrollBar()->maximum() > 0; }));
        tileRow->ensureWidgetVisible(tilesOf(*fixture.window).last(), 0, 0);
        QVERIFY(WindowOnBoard::waitFor([&] { return showsWhole(*fixture.window, *tilesOf(*fixture.window).last()); }));
        QCOMPARE(buttonsInView(*fixture.window),
                 QStringList({"Factory Reset", "Load from memory", "Save in memory", "Sync. All"}));
        // No wider than the smallest screen the connected window is made for.
        QVERIFY2(fixture.window->minimumSizeHint().width() <= 1366,
                 qPrintable(QString("the window needs %1 px across").arg(fixture.window->minimumSizeHint().width())));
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
