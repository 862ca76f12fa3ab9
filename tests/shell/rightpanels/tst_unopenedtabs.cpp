// A slot acts on the board the same whether the user ever opened its tabs or not. Each board
// script runs twice on a fresh simulated board: once with every tab built the moment the panel
// exists, once as the program builds them (on first show), with no tab opened after the last
// connection but slot A's Basic tab, which shows by default. The board must receive the same
// frames, in the same order, and per slot what the slot's reactions call for. The scripts act as
// a user can: the board-wide buttons are pressed as soon as the panel is there, before the board
// has answered the slots' read-backs.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "LiveObjects.h"
#include "ResponseStatus.h"
#include "WindowOnBoard.h"
#include "basic/BasicTab.h"
#include "factory/DeviceFactory.h"
#include "tabs/Tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

constexpr int chipSlots = 4;

enum class TabBuild { EveryTabAtOnce, AsTheProgram };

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

bool isReadBack(int command)
{
    return command == CMD_GET_WAVEFORM_CONFIG || command == CMD_GET_TRIGGER || command == CMD_GET_SENSING_CONFIG;
}

// The window on a simulated board, with the requests its port's stack hands to the line and the
// replies it hands back, and the tabs built as the run asks.
class Session : public WindowOnBoard
{
public:
    explicit Session(TabBuild build, const QStringList& boardOptions = {})
        : WindowOnBoard(boardOptions)
    {
        if (!isReady())
            return;
        Communication::Stack& stack = *port().getCommStack();
        QObject::connect(&stack, &Communication::Stack::dataToTransmit, &stack,
                         [this](int seq, int command, const QByteArray& payload) {
                             requests.append(QString("seq %1 cmd %2 %3").arg(seq).arg(command).arg(QString(payload.toHex())));
                             if (port().getState() == Communication::Port::Disconnected)
                                 ++sentWhileDisconnected;
                         });
        QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, &stack, [this] { ++answered; });
        // After the window's own reaction to the state: the panel is there by then.
        QObject::connect(&port(), &Communication::Port::connectionStatus, &port(),
                         [this, build](Communication::Port::State state) {
                             if (state != Communication::Port::Connected)
                                 return;
                             readBacksAtConnection = 0;
                             for (const QString& request : requests.mid(requestsBeforeConnection()))
                                 if (isReadBack(request.section(' ', 3, 3).toInt()))
                                     ++readBacksAtConnection;
                             if (build == TabBuild::EveryTabAtOnce)
                                 buildEveryTab();
                         });
        QObject::connect(&port(), &Communication::Port::connectionStatus, &port(),
                         [this](Communication::Port::State state) {
                             if (state == Communication::Port::Identifying)
                                 connectionStart = requests.size();
                         });
    }

    static void buildEveryTab()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* tab = qobject_cast<Tabs::Tab*>(widget); tab && !tab->isRetired())
                tab->ensureContent();
    }

    // Once every request handed to the line has been answered (and so reacted to): what the
    // board received so far.
    QList<SimulatedFrame> settled()
    {
        if (!waitFor([this] { return answered == requests.size(); }, 20000))
            qWarning("the program's traffic did not settle: %d requests, %d answered", int(requests.size()), answered);
        return board->waitFrames(int(requests.size()));
    }

    bool connectAndSettle()
    {
        if (!connectBoard())
            return false;
        settled();
        return true;
    }

    bool reconnect()
    {
        settled();
        return disconnectBoard() && connectBoard();
    }

    // Reconnects with the board keeping every answer after the board information until
    // answerNow(): what the test does meanwhile comes before any of the board's answers.
    bool reconnectUnanswered()
    {
        settled();
        return disconnectBoard() && board->holdReplies(CMD_GET_BOARD_INFORMATION) && connectBoard();
    }
    bool answerNow() { return board->releaseReplies(); }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* shown : window->findChildren<QPushButton*>())
            if (shown->text() == text && shown->isVisibleTo(window.get()))
                return shown;
        return nullptr;
    }

    bool press(const QString& text)
    {
        // A new panel shows in the turn after it is placed: a user's click comes then at the
        // earliest.
        QPushButton* pressed = nullptr;
        waitFor([&] {
            pressed = button(text);
            return pressed && pressed->isEnabled();
        });
        if (!pressed || !pressed->isEnabled())
            return false;
        pressed->click();
        return true;
    }

    // Ticks, on the Basic tab of slot n, the check box named by the n-th text, opening each tab to
    // do so.
    bool tickPerSlot(const QStringList& texts)
    {
        for (int slot = 0; slot < texts.size(); ++slot) {
            Tabs::Basic* tab = showTab<Tabs::Basic>(slot, 0);
            QCheckBox* box = nullptr;
            for (QCheckBox* candidate : tab ? tab->findChildren<QCheckBox*>() : QList<QCheckBox*>())
                if (candidate->text() == texts.at(slot))
                    box = candidate;
            if (!box)
                return false;
            box->click();
            settled();
        }
        return true;
    }

    bool chooseMode(const QString& mode)
    {
        for (QComboBox* combo : window->findChildren<QComboBox*>())
            if (combo->findText("Audio") >= 0 && combo->findText("Haptic") >= 0) {
                combo->setCurrentText(mode);
                settled();
                return true;
            }
        return false;
    }

    int requestsBeforeConnection() const { return connectionStart; }

    QStringList requests;
    int answered = 0;
    int sentWhileDisconnected = 0;
    // Read-back requests already handed to the line when the window had reacted to the connection.
    int readBacksAtConnection = -1;

private:
    int connectionStart = 0;
};

QStringList onEverySlot(const QString& text)
{
    QStringList texts;
    for (int slot = 0; slot < chipSlots; ++slot)
        texts.append(text);
    return texts;
}

// A board script: false when a step could not be taken. `since` receives the index of the
// first frame of the part the expectations look at.
using Script = std::function<bool(Session&, int& since)>;

struct Run {
    QList<SimulatedFrame> frames;
    int since = 0;
};

Run runScript(TabBuild build, const Script& script)
{
    Run run;
    Session session(build, {"--supported-modes", "3"});
    if (session.isReady() && session.connectAndSettle() && script(session, run.since))
        run.frames = session.settled();
    else
        qWarning("the script did not run to its end");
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
            << Script([](Session& session, int& since) {
                   if (!session.tickPerSlot(onEverySlot("GPIO Interrupt (IO 0)")))
                       return false;
                   since = session.settled().size();
                   return session.reconnect();
               })
            << int(CMD_ENABLE_TRIGGER) << QList<int>{1, 1, 1, 1};
        QTest::newRow("sensing on every slot read back, then Sync and Desync")
            << Script([](Session& session, int& since) {
                   if (!session.tickPerSlot(onEverySlot("Sensing")))
                       return false;
                   since = session.settled().size();
                   if (!session.reconnect())
                       return false;
                   session.settled();
                   if (!session.press("Sync. All"))
                       return false;
                   session.settled();
                   return session.press("Desync. All");
               })
            << int(CMD_DEACTIVATE_SENSING) << QList<int>{1, 1, 1, 1};
        QTest::newRow("sensing on every slot, Sync pressed before the board answers")
            << Script([](Session& session, int& since) {
                   if (!session.tickPerSlot(onEverySlot("Sensing")))
                       return false;
                   since = session.settled().size();
                   return session.reconnectUnanswered() && session.press("Sync. All") && session.answerNow();
               })
            // Each slot's report of its sensing, coming in during synchronised playback, is
            // answered as Sync answers sensing. Slot D's comes too late: D's stored waveform is the
            // fourth report of a slot not synchronised (they were read before Sync), which frees
            // the sync button, and the board is desynchronised before D's sensing report arrives.
            << int(CMD_DEACTIVATE_SENSING) << QList<int>{1, 1, 1, 0};
        QTest::newRow("saved triggers and sensing, Load and Factory Reset pressed before the board answers")
            << Script([](Session& session, int& since) {
                   const QStringList boxes{"GPIO Interrupt (IO 0)", "GPIO Interrupt (IO 0)", "Sensing", "Sensing"};
                   if (!session.tickPerSlot(boxes) || !session.press("Save in memory"))
                       return false;
                   since = session.settled().size();
                   return session.reconnectUnanswered() && session.press("Load from memory")
                          && session.press("Factory Reset") && session.answerNow();
               })
            << int(CMD_GET_TRIGGER) << QList<int>{3, 3, 3, 3};
        QTest::newRow("mode change to Audio and back")
            << Script([](Session& session, int& since) {
                   since = session.settled().size();
                   return session.chooseMode("Audio") && session.reconnect() && session.chooseMode("Haptic")
                          && session.reconnect();
               })
            << int(CMD_GET_SENSING_CONFIG) << QList<int>{1, 1, 1, 1};
    }
    void sameFramesOpenedOrNot()
    {
        QFETCH(Script, script);
        QFETCH(int, command);
        QFETCH(QList<int>, counts);
        const Run atOnce = runScript(TabBuild::EveryTabAtOnce, script);
        const Run asTheProgram = runScript(TabBuild::AsTheProgram, script);
        QVERIFY(!atOnce.frames.isEmpty());
        QCOMPARE(described(asTheProgram.frames), described(atOnce.frames));
        QCOMPARE(perSlot(asTheProgram.frames.mid(asTheProgram.since), command), counts);
    }

    // No click can come before the slots' read-backs: they are on their way by the time the
    // window has reacted to the connection.
    void readBacksLeaveWithThePanel()
    {
        Session session(TabBuild::AsTheProgram);
        QVERIFY(session.isReady());
        QVERIFY(session.connectBoard());
        QCOMPARE(session.readBacksAtConnection, 3 * chipSlots);
        const QList<SimulatedFrame> frames = session.settled();
        QCOMPARE(perSlot(frames, CMD_GET_SENSING_CONFIG), (QList<int>{1, 1, 1, 1}));
        QVERIFY(session.window->findChildren<Tabs::Basic*>().size() == chipSlots);
        int built = 0;
        for (Tabs::Basic* tab : session.window->findChildren<Tabs::Basic*>())
            built += tab->hasContent() ? 1 : 0;
        QVERIFY2(built <= 1, "only the Basic tab on screen gets widgets");
    }

    // A board that claims 30 chips, disconnected in the turn after it connected: the program asks
    // the same of the line whichever way the tabs are built, nothing of the panel sends after the
    // disconnection, and no tab is left behind.
    void thirtySlotsDisconnectedAtOnce()
    {
        QStringList requests[2];
        int run = 0;
        for (TabBuild build : {TabBuild::EveryTabAtOnce, TabBuild::AsTheProgram}) {
            requests[run++] = connectThirtySlotsAndLeave(build);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!requests[0].isEmpty());
        QCOMPARE(requests[1], requests[0]);
    }

private:
    // What the program handed to the line; fails the test when anything of the panel outlives it,
    // or anything at all outlives the window.
    static QStringList connectThirtySlotsAndLeave(TabBuild build)
    {
        LiveObjects live;
        const LiveObjects::Census beforeTheWindow = live.census();
        QStringList requests;
        {
            Session session(build);
            if (!session.isReady()
                || !session.board->setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS,
                                            boardInformationListing(30, 0x4114))) {
                QTest::qFail("the board did not start", __FILE__, __LINE__);
                return {};
            }
            const int widgetsBefore = QApplication::allWidgets().size();
            const LiveObjects::Census before = live.census();
            QObject::connect(&session.port(), &Communication::Port::connectionStatus, &session.port(),
                             [&session](Communication::Port::State state) {
                                 if (state == Communication::Port::Connected)
                                     QTimer::singleShot(0, &session.port(), [&session] { session.port().disconnect(); });
                             });
            session.port().connectTo(session.board->portName());
            const bool ended = WindowOnBoard::waitFor(
                [&] { return session.port().getState() == Communication::Port::Disconnected; });
            // The panel leaves hidden and goes part by part.
            const bool panelGone = WindowOnBoard::waitFor(
                [&] { return session.window->findChildren<AbstractRightMenu*>().isEmpty(); });
            requests = session.requests.mid(session.requestsBeforeConnection());
            if (session.sentWhileDisconnected != 0)
                QTest::qFail("requests after the disconnection", __FILE__, __LINE__);
            const QStringList left = LiveObjects::difference(before, live.census());
            for (const QString& change : left)
                if (change.startsWith("Tabs::") || !ended || !panelGone)
                    QTest::qFail(qPrintable("left after the panel: " + left.join(", ")), __FILE__, __LINE__);
            if (QApplication::allWidgets().size() != widgetsBefore)
                QTest::qFail("widgets left after the panel", __FILE__, __LINE__);
            // The factory of the last Haptic connection stays until the next one, or the window's end.
            if (!left.contains("DeviceFactory +1") || !left.contains("PlaybackController +30")
                || !left.contains("SlotConfiguration +30"))
                QTest::qFail(qPrintable("no factory for 30 slots: " + left.join(", ")), __FILE__, __LINE__);
        }
        const QStringList afterTheWindow = LiveObjects::difference(beforeTheWindow, live.census());
        if (!afterTheWindow.isEmpty())
            QTest::qFail(qPrintable("left after the window: " + afterTheWindow.join(", ")), __FILE__, __LINE__);
        return requests;
    }
};

QTEST_MAIN(TestUnopenedTabs)
#include "tst_unopenedtabs.moc"
