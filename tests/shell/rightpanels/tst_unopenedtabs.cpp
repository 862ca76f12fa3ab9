// A slot's tabs act on the board the same whether the user ever opened them or not. Each board
// script runs twice on a fresh simulated board: once with every tab built when the board
// connects, once as the program builds them (on first show), with no tab opened after the last
// connection but slot A's Basic tab, which shows by default. The board must receive the same
// frames, in the same order.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "LiveObjects.h"
#include "ResponseStatus.h"
#include "WindowOnBoard.h"
#include "basic/BasicTab.h"
#include "factory/DeviceFactory.h"
#include "registers/RegistersView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

using ContentBuild = Tabs::Tab::ContentBuild;

namespace {

constexpr int chipSlots = 4;

QString describe(const SimulatedFrame& frame)
{
    return QString("seq %1 cmd %2 %3").arg(frame.seq).arg(frame.command).arg(QString(frame.payload.toHex()));
}

QStringList described(const QList<SimulatedFrame>& frames)
{
    QStringList lines;
    for (const SimulatedFrame& frame : frames)
        lines.append(describe(frame));
    return lines;
}

// The slot a per-chip request is for: named by the playback client id it starts with, or its
// first byte.
int slotOf(const SimulatedFrame& frame)
{
    static const QByteArray client("PlaybackController-");
    const int named = frame.payload.indexOf(client);
    if (named == 2)
        return frame.payload.mid(named + client.size(), 1).toInt();
    return frame.payload.isEmpty() ? -1 : quint8(frame.payload[0]);
}

// How many frames of `command` each slot received.
QList<int> perSlot(const QList<SimulatedFrame>& frames, int command)
{
    QList<int> counts;
    for (int slot = 0; slot < chipSlots; ++slot)
        counts.append(0);
    for (const SimulatedFrame& frame : frames)
        if (frame.command == command && slotOf(frame) >= 0 && slotOf(frame) < chipSlots)
            ++counts[slotOf(frame)];
    return counts;
}

QPushButton* button(const WindowOnBoard& fixture, const QString& text)
{
    for (QPushButton* shown : fixture.window->findChildren<QPushButton*>())
        if (shown->text() == text)
            return shown;
    return nullptr;
}

QCheckBox* checkBox(const QWidget& tab, const QString& text)
{
    for (QCheckBox* box : tab.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

QComboBox* modeSelector(const WindowOnBoard& fixture)
{
    for (QComboBox* combo : fixture.window->findChildren<QComboBox*>())
        if (combo->findText("Audio") >= 0 && combo->findText("Haptic") >= 0)
            return combo;
    return nullptr;
}

// The board's traffic settled, and what it received so far.
QList<SimulatedFrame> settled(WindowOnBoard& fixture)
{
    const QList<SimulatedFrame> frames = fixture.board->waitQuiet(400);
    if (frames.isEmpty())
        qWarning("the board's traffic did not settle");
    return frames;
}

// Connects and lets the connection's own traffic settle, as a user's first click comes after it.
bool connectAndSettle(WindowOnBoard& fixture)
{
    if (!fixture.connectBoard())
        return false;
    settled(fixture);
    return true;
}

bool reconnect(WindowOnBoard& fixture)
{
    settled(fixture);
    return fixture.disconnectBoard() && connectAndSettle(fixture);
}

// Ticks, on the Basic tab of slot n, the check box named by the n-th text, opening each tab to
// do so.
bool tickPerSlot(WindowOnBoard& fixture, const QStringList& texts)
{
    for (int slot = 0; slot < texts.size(); ++slot) {
        Tabs::Basic* tab = fixture.showTab<Tabs::Basic>(slot, 0);
        QCheckBox* box = tab ? checkBox(*tab, texts.at(slot)) : nullptr;
        if (!box)
            return false;
        box->click();
        settled(fixture);
    }
    return true;
}

QStringList onEverySlot(const QString& text)
{
    QStringList texts;
    for (int slot = 0; slot < chipSlots; ++slot)
        texts.append(text);
    return texts;
}

bool press(WindowOnBoard& fixture, const QString& text)
{
    QPushButton* pressed = button(fixture, text);
    if (!pressed || !pressed->isEnabled())
        return false;
    pressed->click();
    settled(fixture);
    return true;
}

bool chooseMode(WindowOnBoard& fixture, const QString& mode)
{
    QComboBox* modes = modeSelector(fixture);
    if (!modes)
        return false;
    modes->setCurrentText(mode);
    settled(fixture);
    return true;
}

// A board script: false when a step could not be taken. `since` receives the index of the
// first frame of the part the expectations look at.
using Script = std::function<bool(WindowOnBoard&, int& since)>;

struct Run {
    QList<SimulatedFrame> frames;
    int since = 0;
};

Run runScript(ContentBuild tabs, const Script& script)
{
    DeviceFactory::tabContentBuild = tabs;
    Run run;
    {
        WindowOnBoard fixture({"--supported-modes", "3"});
        if (fixture.isReady() && connectAndSettle(fixture) && script(fixture, run.since))
            run.frames = settled(fixture);
        else
            qWarning("the script did not run to its end");
    }
    DeviceFactory::tabContentBuild = ContentBuild::OnFirstShow;
    return run;
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestUnopenedTabs : public QObject
{
    Q_OBJECT

private slots:
    void sameFramesOpenedOrNot_data()
    {
        QTest::addColumn<Script>("script");
        // command whose count per slot, in the part after `since`, is checked, and the counts
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("counts");

        QTest::newRow("trigger armed on every slot, read back on reconnecting")
            << Script([](WindowOnBoard& fixture, int& since) {
                   if (!tickPerSlot(fixture, onEverySlot("GPIO Interrupt (IO 0)")))
                       return false;
                   since = settled(fixture).size();
                   return reconnect(fixture);
               })
            << int(CMD_ENABLE_TRIGGER) << QList<int>{1, 1, 1, 1};
        QTest::newRow("sensing on every slot, then Sync and Desync")
            << Script([](WindowOnBoard& fixture, int& since) {
                   if (!tickPerSlot(fixture, onEverySlot("Sensing")) || !reconnect(fixture))
                       return false;
                   since = settled(fixture).size();
                   return press(fixture, "Sync. All") && press(fixture, "Desync. All");
               })
            << int(CMD_DEACTIVATE_SENSING) << QList<int>{1, 1, 1, 1};
        QTest::newRow("saved triggers and sensing, then Load and Factory Reset")
            << Script([](WindowOnBoard& fixture, int& since) {
                   const QStringList boxes{"GPIO Interrupt (IO 0)", "GPIO Interrupt (IO 0)", "Sensing", "Sensing"};
                   if (!tickPerSlot(fixture, boxes) || !press(fixture, "Save in memory") || !reconnect(fixture))
                       return false;
                   since = settled(fixture).size();
                   return press(fixture, "Load from memory") && press(fixture, "Factory Reset");
               })
            << int(CMD_GET_TRIGGER) << QList<int>{2, 2, 2, 2};
        QTest::newRow("mode change to Audio and back")
            << Script([](WindowOnBoard& fixture, int& since) {
                   since = settled(fixture).size();
                   return chooseMode(fixture, "Audio") && reconnect(fixture) && chooseMode(fixture, "Haptic")
                          && reconnect(fixture);
               })
            << int(CMD_GET_SENSING_CONFIG) << QList<int>{1, 1, 1, 1};
    }
    void sameFramesOpenedOrNot()
    {
        QFETCH(Script, script);
        QFETCH(int, command);
        QFETCH(QList<int>, counts);
        const Run atOnce = runScript(ContentBuild::Now, script);
        const Run asTheProgram = runScript(ContentBuild::OnFirstShow, script);
        QVERIFY(!atOnce.frames.isEmpty());
        QCOMPARE(described(asTheProgram.frames), described(atOnce.frames));
        QCOMPARE(perSlot(asTheProgram.frames.mid(asTheProgram.since), command), counts);
    }

    // A board that claims 30 chips, disconnected in the turn after it connected: the tab sets
    // still to come are never built, and no tab is left behind, whichever way they were built.
    void thirtySlotsDisconnectedAtOnce()
    {
        QList<SimulatedFrame> received[2];
        int run = 0;
        for (ContentBuild tabs : {ContentBuild::Now, ContentBuild::OnFirstShow}) {
            DeviceFactory::tabContentBuild = tabs;
            received[run++] = connectThirtySlotsAndLeave();
            DeviceFactory::tabContentBuild = ContentBuild::OnFirstShow;
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!received[0].isEmpty());
        QCOMPARE(described(received[1]), described(received[0]));
    }

private:
    // What the board received; fails the test when anything of the panel outlives it, or
    // anything at all outlives the window.
    static QList<SimulatedFrame> connectThirtySlotsAndLeave()
    {
        LiveObjects live;
        const LiveObjects::Census beforeTheWindow = live.census();
        QList<SimulatedFrame> frames;
        {
            WindowOnBoard fixture;
            if (!fixture.isReady()
                || !fixture.board->setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS,
                                            boardInformationListing(30, 0x4114))) {
                QTest::qFail("the board did not start", __FILE__, __LINE__);
                return {};
            }
            const int widgetsBefore = QApplication::allWidgets().size();
            const LiveObjects::Census before = live.census();
            QObject::connect(&fixture.port(), &Communication::Port::connectionStatus, &fixture.port(),
                             [&fixture](Communication::Port::State state) {
                                 if (state == Communication::Port::Connected)
                                     QTimer::singleShot(0, &fixture.port(), [&fixture] { fixture.port().disconnect(); });
                             });
            fixture.port().connectTo(fixture.board->portName());
            const bool ended = WindowOnBoard::waitFor(
                [&] { return fixture.port().getState() == Communication::Port::Disconnected; });
            frames = settled(fixture);
            // The panel leaves hidden and goes part by part.
            const bool panelGone = WindowOnBoard::waitFor(
                [&] { return fixture.window->findChildren<AbstractRightMenu*>().isEmpty(); });
            QTest::qWait(100); // any turn the panel might still have planned
            const QStringList left = LiveObjects::difference(before, live.census());
            for (const QString& change : left)
                if (change.startsWith("Tabs::") || !ended || !panelGone)
                    QTest::qFail(qPrintable("left after the panel: " + left.join(", ")), __FILE__, __LINE__);
            if (QApplication::allWidgets().size() != widgetsBefore)
                QTest::qFail("widgets left after the panel", __FILE__, __LINE__);
            // The factory of the last Haptic connection stays until the next one, or the window's end.
            if (!left.contains("DeviceFactory +1") || !left.contains("PlaybackController +30"))
                QTest::qFail(qPrintable("no factory for 30 slots: " + left.join(", ")), __FILE__, __LINE__);
        }
        const QStringList afterTheWindow = LiveObjects::difference(beforeTheWindow, live.census());
        if (!afterTheWindow.isEmpty())
            QTest::qFail(qPrintable("left after the window: " + afterTheWindow.join(", ")), __FILE__, __LINE__);
        return frames;
    }
};

QTEST_MAIN(TestUnopenedTabs)
#include "tst_unopenedtabs.moc"
