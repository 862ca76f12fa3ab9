// The main window's right panel against the simulated board: which panel each application mode
// gets, the Haptic panel's traffic, tiles, tab sets and board-wide buttons, a board whose chip
// is unknown, and disconnection.
#include "CmdNames.h"
#include "ModalAnswerer.h"
#include "SlotRequests.h"
#include "WindowOnBoard.h"
#include "rightpanels/DevKitRightMenu.h"
#include "rightpanels/UnsupportedModeRightMenu.h"
#include "rightpanels/audio/AudioModeRightMenu.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using Communication::Port;
using Slot = WindowOnBoard::Slot;

namespace {

// Slot 1 carries a chip id but its flag is false, so only slots 0 and 2 get tab sets ("A" and
// "C"), while all four listed slots still get a tile, as hapticPanel checks.
const QList<Slot> slotsAandC{{true, 0x4114}, {false, 0x4114}, {true, 0x31}, {false, 0}};

// Each Registers tab reads its chip as it is built, then each Basic tab its stored configuration.
const QList<SlotRequest> connectionTraffic =
    QList<SlotRequest>{{CMD_READ_REGISTER, 0}, {CMD_READ_REGISTER, 2}} + readBacksOf(0) + readBacksOf(2);

// The null check sits in the loop condition, so a missing QTabWidget yields an empty list that
// then fails the comparison instead of crashing.
QStringList tabTexts(const QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Matches on the button's text and returns the first match in findChildren order, or nullptr when
// no button has that text.
QPushButton* buttonOf(QWidget* panel, const QString& text)
{
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// Each test function, and each data row, gets its own WindowOnBoard from init() and loses it in
// cleanup(), so no connection state carries over between tests.
class TestRightPanelChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowOnBoard> fixture;

    // Waits for `count` frames, then lingers 200 ms so that surplus traffic also lands in the
    // result. It returns the slot requests of every frame recorded so far, so callers clear frames
    // first when they want only the newer ones.
    QList<SlotRequest> requestsAfter(int count)
    {
        fixture->board->waitFrames(count);
        QTest::qWait(200); // nothing more may follow
        return slotRequestsOf(fixture->board->frames());
    }

    // The left menu only, in a normal window 600 pixels high.
    void verifyDisconnectedWindow()
    {
        // These QVERIFY/QCOMPARE macros return only from this helper on failure; the calling test
        // keeps running, and QtTest still records the failure.
        QVERIFY(!fixture->rightPanel());
        QVERIFY(!fixture->window->isMaximized());
        QCOMPARE(fixture->window->minimumHeight(), 600);
        QCOMPARE(fixture->window->height(), 600);
        QVERIFY(fixture->window->width() < 1366);
    }

private slots:
    // A fresh fixture per test; isReady() must hold before any setSlots, setMode or connectBoard
    // call.
    void init()
    {
        fixture = std::make_unique<WindowOnBoard>();
        QVERIFY(fixture->isReady());
    }
    void cleanup() { fixture.reset(); }

    void hapticPanel()
    {
        QVERIFY(fixture->setSlots(slotsAandC));
        QVERIFY(fixture->connectBoard());
        auto* panel = dynamic_cast<DevKitRightMenu*>(fixture->rightPanel());
        QVERIFY(panel);
        QVERIFY(fixture->window->isMaximized());
        // Connecting in Haptic mode maximises the window and raises its minimum to 1366x700,
        // against the 600 px high window verifyDisconnectedWindow expects once disconnected.
        QCOMPARE(fixture->window->minimumSize(), QSize(1366, 700));

        // 2 + 2 + 6 is the number of frames awaited before comparing against connectionTraffic.
        QCOMPARE(requestsAfter(2 + 2 + 6), connectionTraffic);

        // Four tiles, one per listed slot including the flagged-off ones, but channel tabs only
        // for A and C.
        QCOMPARE(panel->findChildren<QWidget*>("PresentationWidget").size(), 4);
        auto* channels = panel->findChild<QTabWidget*>("ChannelTabs");
        QCOMPARE(tabTexts(channels), (QStringList{"A", "C"}));
        QCOMPARE(channels->tabBar()->objectName(), QString("ChannelTabsBar"));
        QVERIFY(panel->findChild<QWidget*>("ChannelTabHolder")->isVisible());
        for (int i = 0; i < channels->count(); ++i)
            QCOMPARE(tabTexts(channels->widget(i)->findChild<QTabWidget*>("FunctionTabs")),
                     (QStringList{"Basic", "Registers"}));
        for (const char* text : {"Sync. All", "Save in memory", "Load from memory", "Factory Reset"})
            QVERIFY2(buttonOf(panel, text) && buttonOf(panel, text)->isVisible(), qPrintable(text));
    }

    void aBoardWithoutChipsShowsOnlyTheChipPanel()
    {
        // Both flags are false: two tiles still show, the tab holder hides, Sync stays disabled,
        // and after 300 ms no slot request has gone out.
        QVERIFY(fixture->setSlots({{false, 0x4114}, {false, 0x4114}}));
        QVERIFY(fixture->connectBoard());
        AbstractRightMenu* panel = fixture->rightPanel();
        QVERIFY(dynamic_cast<DevKitRightMenu*>(panel));
        QCOMPARE(panel->findChildren<QWidget*>("PresentationWidget").size(), 2);
        QVERIFY(!panel->findChild<QWidget*>("ChannelTabHolder")->isVisible());
        QVERIFY(!buttonOf(panel, "Sync. All")->isEnabled());
        QTest::qWait(300);
        QVERIFY(slotRequestsOf(fixture->board->frames()).isEmpty());
    }

    void syncAcrossTheBoard()
    {
        QVERIFY(fixture->setSlots(slotsAandC));
        QVERIFY(fixture->connectBoard());
        QPushButton* sync = buttonOf(fixture->rightPanel(), "Sync. All");
        QVERIFY(sync && sync->isEnabled());
        // Drains the 10 connection frames, then clears them, so the frames after the click are
        // counted from the first.
        requestsAfter(10);
        QVERIFY(fixture->board->clearFrames());

        sync->click();
        QCOMPARE(sync->text(), QString("Desync. All"));
        QList<SimulatedFrame> frames = fixture->board->waitFrames(1);
        QCOMPARE(requestsAfter(1), (QList<SlotRequest>{{CMD_ENABLE_SYNC, -1}}));
        frames = fixture->board->frames();
        // Strings are length-prefixed: 0x0014 = 20 = length of "PlaybackController-0", 0x0007 = 7
        // = length of "default". The first byte 01 here is checked as 00 on desync further down.
        QCOMPARE(frames[0].payload, QByteArray::fromHex("01" "0014") + "PlaybackController-0"
                                        + QByteArray::fromHex("0007") + "default" + QByteArray::fromHex("0002" "0002"));
        // The follower's tabs are locked while the leader plays for both.
        auto* channels = fixture->rightPanel()->findChild<QTabWidget*>("ChannelTabs");
        // Channel tab 1 is slot C, and FunctionTabs index 0 is its Basic tab.
        QWidget* basicC = channels->widget(1)->findChild<QTabWidget*>("FunctionTabs")->widget(0);
        QVERIFY(!basicC->isEnabled());

        QVERIFY(fixture->board->clearFrames());
        sync->click();
        QCOMPARE(sync->text(), QString("Sync. All"));
        // Off again; the follower stores its own waveform anew, the leader sends nothing.
        QCOMPARE(requestsAfter(2), (QList<SlotRequest>{{CMD_ENABLE_SYNC, -1}, {CMD_SET_WAVEFORM, 2}}));
        QCOMPARE(fixture->board->frames()[0].payload.at(0), char(0));
        QVERIFY(basicC->isEnabled());
    }

    void aSingleChipCannotSync()
    {
        // Only slot B is flagged present; with a single chip there is nothing to synchronise with,
        // so Sync stays disabled.
        QVERIFY(fixture->setSlots({{false, 0x4114}, {true, 0x4114}}));
        QVERIFY(fixture->connectBoard());
        QVERIFY(!buttonOf(fixture->rightPanel(), "Sync. All")->isEnabled());
    }

    void configurationMemory_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<SlotRequest>>("requests");
        // Load and Factory Reset are both followed by a fresh read-back of slots 0 and 2; Save
        // sends only its own request.
        const QList<SlotRequest> reads = readBacksOf(0) + readBacksOf(2);
        QTest::newRow("save") << "Save in memory" << QList<SlotRequest>{{CMD_SAVE_CONFIG, -1}};
        QTest::newRow("load") << "Load from memory" << QList<SlotRequest>{{CMD_LOAD_CONFIG, -1}} + reads;
        QTest::newRow("reset") << "Factory Reset"
                               << QList<SlotRequest>{{CMD_RESET_CONFIG, -1}, {CMD_LOAD_CONFIG, -1}} + reads;
    }
    void configurationMemory()
    {
        QFETCH(QString, button);
        QFETCH(QList<SlotRequest>, requests);
        QVERIFY(fixture->setSlots(slotsAandC));
        QVERIFY(fixture->connectBoard());
        // Drains and clears the connection's traffic, so requests.size() counts only what the
        // button sends.
        requestsAfter(10);
        QVERIFY(fixture->board->clearFrames());
        buttonOf(fixture->rightPanel(), button)->click();
        QCOMPARE(requestsAfter(requests.size()), requests);
    }

    void anUnknownChipLeavesTheWindowUsable()
    {
        // The answerer is created before connecting, so it catches the box raised during the
        // connection.
        ModalAnswerer user;
        QVERIFY(fixture->setSlots({{true, 0x4114}, {true, 7}}));
        QVERIFY(fixture->connectBoard());
        QVERIFY(user.waitForBoxes(1));
        QCOMPARE(user.boxes()[0].title, QString("Error"));
        QCOMPARE(user.boxes()[0].text, QString("An invalid chip ID was detected. Please verify connection to the IC."));
        // The port stays Connected even though the window falls back to its disconnected layout.
        QCOMPARE(fixture->port().getState(), Port::Connected);
        verifyDisconnectedWindow();

        // The next connection works as usual.
        QVERIFY(fixture->disconnectBoard());
        QVERIFY(fixture->setSlots(slotsAandC));
        QVERIFY(fixture->connectBoard());
        QVERIFY(dynamic_cast<DevKitRightMenu*>(fixture->rightPanel()));
        // Still one box: the second, valid connection raised no error.
        QCOMPARE(user.boxes().size(), 1);
    }

    // The factory's box waits for the user inside the connection's notification: whatever
    // happened to the port meanwhile is what the window shows afterwards.
    void theBoardGoesWhileTheErrorBoxIsOpen()
    {
        // A single slot whose chip id 7 is unknown raises the error box.
        QVERIFY(fixture->setSlots({{true, 7}}));
        bool answered = false;
        QTimer poll;
        // Polls every 20 ms for the modal box; `answered` makes sure the disconnect and the OK
        // click happen only once, with the disconnect before the box closes.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answered)
                return;
            answered = true;
            QVERIFY(fixture->disconnectBoard());
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(20);
        // connectTo is called directly so the test does not block on connectBoard while the box is
        // open.
        fixture->port().connectTo(fixture->board->portName());
        QVERIFY(WindowOnBoard::waitFor([&] { return answered && !QApplication::activeModalWidget(); }));
        QCOMPARE(fixture->port().getState(), Port::Disconnected);
        verifyDisconnectedWindow();
    }

    void otherModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        // Mode 4 is labelled Storage, 8 Other, and 0 falls back to "Unknown" in the panel's text.
        QTest::newRow("Storage") << 4 << "Storage";
        QTest::newRow("Other") << 8 << "Other";
        QTest::newRow("no mode") << 0 << "Unknown";
    }
    void otherModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QVERIFY(fixture->setMode(mode));
        QVERIFY(fixture->connectBoard());
        auto* panel = dynamic_cast<UnsupportedModeRightMenu*>(fixture->rightPanel());
        QVERIFY(panel);
        QVERIFY(panel->findChild<QLabel*>()->text().startsWith("The current application mode (" + name + ") is not"));
        QVERIFY(fixture->window->isMaximized());
        // No chip was spoken to.
        QTest::qWait(300);
        QVERIFY(slotRequestsOf(fixture->board->frames()).isEmpty());
    }

    void audioModeShowsTheAudioPanel()
    {
        // Four QVR7350 slots on their stereo development kit, as the board-support table has it.
        QVERIFY(fixture->configure({{"board_type", int(BOARD_PCB_187_B1_QVR7350_DEVKIT)}}));
        QVERIFY(fixture->setSlots({{true, 0x0031}, {true, 0x0031}, {false, 0x0031}, {false, 0x0031}}));
        QVERIFY(fixture->setMode(2));
        // Frames are cleared before connecting, so the wait below sees only this connection's
        // requests.
        QVERIFY(fixture->board->clearFrames());
        QVERIFY(fixture->connectBoard());
        auto* panel = dynamic_cast<AudioModeRightMenu*>(fixture->rightPanel());
        QVERIFY(panel);
        // Only the two slots flagged present appear in the Audio panel's slot list.
        QCOMPARE(int(panel->slotList().size()), 2);
        QVERIFY(fixture->window->isMaximized());
        QVERIFY(WindowOnBoard::waitFor([&] {
            QList<int> commands;
            for (const SimulatedFrame& frame : fixture->board->frames())
                commands << frame.command;
            return commands.contains(CMD_GET_PIEZO_CONFIG) && commands.contains(CMD_GET_AUDIO_MODE_CONFIG);
        }));
    }

    void disconnectingRemovesThePanel()
    {
        QVERIFY(fixture->connectBoard());
        // A QPointer turns null when the panel is deleted, so the check below proves
        // disconnectBoard destroyed the panel rather than hid it.
        QPointer<AbstractRightMenu> panel = fixture->rightPanel();
        QVERIFY(panel);
        QVERIFY(fixture->disconnectBoard());
        QVERIFY(!panel);
        verifyDisconnectedWindow();
    }

    void reconnectingInAnotherMode()
    {
        QVERIFY(fixture->setSlots(slotsAandC));
        const QList<std::pair<int, const char*>> modes{{1, "DevKitRightMenu"}, {4, "UnsupportedModeRightMenu"},
                                                       {1, "DevKitRightMenu"}, {2, "AudioModeRightMenu"},
                                                       {1, "DevKitRightMenu"}};
        for (const auto& [mode, panelClass] : modes) {
            QVERIFY(fixture->setMode(mode));
            // Clearing frames before each connection lets requestsAfter(10) compare only this
            // round's Haptic traffic with connectionTraffic.
            QVERIFY(fixture->board->clearFrames());
            QVERIFY(fixture->connectBoard());
            AbstractRightMenu* panel = fixture->rightPanel();
            QVERIFY(panel);
            // typeid names are implementation-defined (possibly mangled), so the class name is
            // searched for inside the name rather than compared whole.
            QCOMPARE(QString(typeid(*panel).name()).contains(panelClass), true);
            if (mode == 1)
                QCOMPARE(requestsAfter(10), connectionTraffic);
            QVERIFY(fixture->disconnectBoard());
            verifyDisconnectedWindow();
        }
    }
};

// QTEST_MAIN supplies main() and the application object, and runs each private slot between init()
// and cleanup().
QTEST_MAIN(TestRightPanelChoice)
#include "tst_rightpanelchoice.moc"
