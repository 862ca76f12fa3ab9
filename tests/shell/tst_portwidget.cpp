// The connection panel against the real stack: the project's PortProbe lists simulated boards
// announced in a throw-away runtime folder (no real USB device is seen), and the panel drives a
// real port to the simulator over a pseudo-terminal.

#include "BoardPortWatcher.h"
#include "CommunicationPort.h"
#include "CommunicationPortWidget.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "portcombobox.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Communication::Port;
using Communication::PortWidget;

namespace {

// The panel's button and list texts must match these exactly.
const QString connectText = QStringLiteral("Connect to port");
const QString cancelText = QStringLiteral("Cancel");
const QString disconnectText = QStringLiteral("Disconnect from port");
const QString noDevice = QStringLiteral("No Serial Device");
// A refresh comes with the next tick of the one-second timer; PortProbe's run adds a little.
const int nextTickMs = 2000;

// The exact item text for a kit on the port, trailing space included: item("ttySIM0") is "Tamrel
// DevKit (ttySIM0) ".
QString item(const QString& portName)
{
    return "Tamrel DevKit (" + portName + ") ";
}

// Returns null unless the board is ready and announced under exactly the requested name, so
// callers can simply QVERIFY the pointer.
std::unique_ptr<SimulatedBoard> startBoard(const QString& portName, const QStringList& options = {})
{
    auto board = std::make_unique<SimulatedBoard>(QStringList{"--port-name", portName} + options);
    return board->isReady() && board->announcedName() == portName ? std::move(board) : nullptr;
}

// The panel on its own port, with the two widgets a user touches.
struct Panel {
    // Declared before the widget, so the port is built first and destroyed last; the widget holds
    // it by reference.
    Port port;
    PortWidget widget{port};
    // Looked up by object name right after the widget is built, because members initialise in
    // declaration order.
    PortComboBox* list = widget.findChild<PortComboBox*>("MenuComboBox");
    QPushButton* button = widget.findChild<QPushButton*>("MenuButton");
    // What the panel showed each time the port reported a state: "state:button text:list enabled".
    QStringList shown;

    Panel()
    {
        // Shown, as in the window: the first listing follows the first paint.
        widget.show();
        QObject::connect(&port, &Port::connectionStatus, [this](Port::State state) {
            // The state as a number, the button text, and whether the list is enabled as 1 or 0,
            // as the panel stands when this handler runs. For example "3:Disconnect from port:0".
            shown << QString("%1:%2:%3").arg(state).arg(button->text()).arg(list->isEnabled());
        });
    }

    // The item texts in list order.
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
};

} // namespace

// Each test gets a fresh runtime folder holding PortProbe, an empty device tree and the accepted
// firmware image.
class TestPortWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;

    // The project's PortProbe behind a stand-in that runs `before` first ($here is its folder).
    bool wrapPortProbe(const QByteArray& before)
    {
        // The real PortProbe is renamed and a shell script takes its name. The script runs
        // `before`, then execs the real program, so the listing it prints is unchanged. The call
        // gives false if the rename or the new file fails.
        return QFile::rename(runtime->path() + "/PortProbe", runtime->path() + "/RealPortProbe")
               && runtime->addProgram("PortProbe", "#!/bin/sh\nhere=$(dirname \"$0\")\n" + before
                                                       + "\nexec \"$here/RealPortProbe\"\n");
    }
    bool marked(const QString& name) const { return QFile::exists(runtime->path() + "/" + name); }
    // True when no run has started. Otherwise both marks must be removed, so it also gives false
    // while a run has started but not finished.
    bool removeMarks() { return !marked("started") || (runtime->remove("started") && runtime->remove("finished")); }
    int probeRuns() const
    {
        QFile runs(runtime->path() + "/runs");
        // The wrapper appends one line per run, so the line count is the number of runs; with no
        // file yet the count is 0.
        return runs.open(QIODevice::ReadOnly) ? runs.readAll().count('\n') : 0;
    }

private slots:
    void init()
    {
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->isValid());
        QVERIFY(runtime->addPortProbe());
        // An empty device tree: only the simulated boards are attached.
        QVERIFY(QDir(runtime->path()).mkpath("sysfs"));
        // Set before any Panel is built, so that Panel's very first listing already uses the empty
        // tree.
        qputenv("DEVKIT_SYSFS_ROOT", (runtime->path() + "/sysfs").toLocal8Bit());
        QVERIFY(runtime->addFile("firmware/BOARD_PCB_086_QVR4120_DEVKIT-2_12_2.cyacd2"));
    }

    void cleanup()
    {
        // Unset before the folder it points into is removed.
        qunsetenv("DEVKIT_SYSFS_ROOT");
        runtime.reset();
    }

    void listsOnlyDevKits_data()
    {
        // Only the exact description "Tamrel DevKit" is listed. "Tamrel DUT", "USB DevKit board"
        // and a different letter case are dropped, and the listed kits keep port order.
        QTest::addColumn<QStringList>("descriptions"); // one board per entry, on ttySIM0, ttySIM1, ...
        QTest::addColumn<QByteArray>("portProbeStandIn");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("no board") << QStringList{} << QByteArray() << QStringList{noDevice};
        QTest::newRow("one kit") << QStringList{"Tamrel DevKit"} << QByteArray() << QStringList{item("ttySIM0")};
        QTest::newRow("kits only, in port order")
            << QStringList{"Tamrel DevKit", "Tamrel DUT", "USB DevKit board"} << QByteArray()
            << QStringList{item("ttySIM0"), item("ttySIM2")};
        QTest::newRow("description in another case") << QStringList{"Tamrel devkit"} << QByteArray()
                                                      << QStringList{noDevice};
        // The replacement script prints port and description pairs itself. The pair whose port
        // name differs in case from the board's is dropped, leaving only ttySIM1.
        QTest::newRow("port name in another case")
            << QStringList{"Tamrel DevKit", "Tamrel DevKit"}
            << QByteArray("#!/bin/sh\nprintf 'TTYSIM0\\nTamrel DevKit\\nttySIM1\\nTamrel DevKit\\n'\n")
            << QStringList{item("ttySIM1")};
    }
    void listsOnlyDevKits()
    {
        QFETCH(QStringList, descriptions);
        QFETCH(QByteArray, portProbeStandIn);
        QFETCH(QStringList, expected);

        // An empty script keeps the project's own PortProbe.
        if (!portProbeStandIn.isEmpty()) {
            QVERIFY(runtime->remove("PortProbe"));
            QVERIFY(runtime->addProgram("PortProbe", portProbeStandIn));
        }
        std::vector<std::unique_ptr<SimulatedBoard>> boards;
        for (int i = 0; i < descriptions.size(); ++i) {
            boards.push_back(startBoard(QString("ttySIM%1").arg(i), {"--description", descriptions[i]}));
            QVERIFY(boards.back());
        }
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), expected, nextTickMs);
        QCOMPARE(panel.list->currentIndex(), 0);
        QCOMPARE(panel.button->text(), connectText);
        // The button is enabled only when a real board item is listed.
        QCOMPARE(panel.button->isEnabled(), expected != QStringList{noDevice});
    }

    void refreshesEverySecondWhileDisconnected()
    {
        Panel panel;
        // Checked at once: before any listing, the list already holds the no-device entry and the
        // button is disabled.
        QCOMPARE(panel.items(), QStringList{noDevice});
        QVERIFY(!panel.button->isEnabled());

        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, nextTickMs);
        QVERIFY(panel.button->isEnabled());

        // Destroying the board removes its announcement.
        board.reset(); // the board goes away with its announcement
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{noDevice}, nextTickMs);
        QVERIFY(!panel.button->isEnabled());
    }

    void selectionFollowsItsItem()
    {
        auto first = startBoard("ttySIM0");
        auto second = startBoard("ttySIM1");
        auto third = startBoard("ttySIM2");
        QVERIFY(first && second && third);
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items().size(), 3, nextTickMs);
        panel.list->setCurrentIndex(1);
        // Waits a whole tick, so a refresh runs after the choice and the choice must survive it.
        QTest::qWait(nextTickMs);
        QCOMPARE(panel.list->currentText(), item("ttySIM1"));

        first.reset(); // the chosen item moves up and stays chosen
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), (QStringList{item("ttySIM1"), item("ttySIM2")}), nextTickMs);
        QCOMPARE(panel.list->currentText(), item("ttySIM1"));

        second.reset(); // the chosen board goes: the first one left is chosen
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM2")}, nextTickMs);
        QCOMPARE(panel.list->currentIndex(), 0);
    }

    void connectsToTheChosenBoardAndDisconnects()
    {
        auto other = startBoard("ttySIM0");
        auto chosen = startBoard("ttySIM1");
        QVERIFY(other && chosen);
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items().size(), 2, nextTickMs);
        panel.list->setCurrentIndex(1);

        panel.button->click();
        QTRY_COMPARE(panel.port.getState(), Port::Connected);
        // One click walks through three states. The button offers Cancel until the connected
        // state, and the list stays disabled throughout.
        QCOMPARE(panel.shown, (QStringList{"1:" + cancelText + ":0", "2:" + cancelText + ":0",
                                           "3:" + disconnectText + ":0"}));
        QCOMPARE(panel.port.name(), QString("ttySIM1"));
        // Connecting exchanged exactly two frames with the chosen board and none with the other.
        QCOMPARE(chosen->frames().size(), 2);
        QVERIFY(other->frames().isEmpty());
        QVERIFY(panel.button->isEnabled());

        panel.button->click();
        // Disconnecting completes within the click, so the state is checked without waiting.
        QCOMPARE(panel.port.getState(), Port::Disconnected);
        QCOMPARE(panel.shown.last(), "0:" + connectText + ":1");
        QCOMPARE(panel.list->currentText(), item("ttySIM1"));
        QVERIFY(user.boxes().isEmpty());
    }

    void cancelsAnIdentificationInProgress_data()
    {
        QTest::addColumn<int>("unansweredCommand");
        QTest::addColumn<int>("waitingState");
        // In each row the board stays silent to one command, so the port stops in the row's
        // waiting state.
        QTest::newRow("firmware information unanswered") << 35 << int(Port::Identifying);
        QTest::newRow("board information unanswered") << 255 << int(Port::FirmwareReceived);
    }
    void cancelsAnIdentificationInProgress()
    {
        QFETCH(int, unansweredCommand);
        QFETCH(int, waitingState);

        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        QVERIFY(board->setSilent(unansweredCommand));
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, nextTickMs);
        panel.button->click();
        QTRY_COMPARE(int(panel.port.getState()), waitingState);
        QCOMPARE(panel.button->text(), cancelText);
        QVERIFY(!panel.list->isEnabled());

        // While identifying, the list stands still: a board plugged in now is not listed.
        auto late = startBoard("ttySIM1");
        QVERIFY(late);
        QTest::qWait(nextTickMs);
        QCOMPARE(panel.items(), QStringList{item("ttySIM0")});

        panel.button->click();
        // Cancelling completes within the click.
        QCOMPARE(panel.port.getState(), Port::Disconnected);
        QCOMPARE(panel.shown.last(), "0:" + connectText + ":1");
        // Disconnected again, the list is kept up to date once more.
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), (QStringList{item("ttySIM0"), item("ttySIM1")}), nextTickMs);
        QVERIFY(user.boxes().isEmpty());
    }

    void refreshesWhenTheListOpensAndAtEachPress()
    {
        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, nextTickMs);
        panel.button->click();
        QTRY_COMPARE(panel.port.getState(), Port::Connected);

        // Connected, the timer is stopped: only opening the list or pressing refreshes it.
        auto second = startBoard("ttySIM1");
        QVERIFY(second);
        // A whole tick passes with no change to the list, showing the timer is stopped.
        QTest::qWait(nextTickMs);
        QCOMPARE(panel.items(), QStringList{item("ttySIM0")});

        bool openBeforeRefresh = true;
        // Records whether the popup was already visible when the refresh was requested; false
        // means the refresh is asked for before the popup is shown.
        connect(panel.list, &PortComboBox::sigRefreshComPorts,
                [&] { openBeforeRefresh = panel.list->view()->isVisible(); });
        panel.list->showPopup();
        QVERIFY(!openBeforeRefresh);
        QVERIFY(panel.list->view()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), (QStringList{item("ttySIM0"), item("ttySIM1")}), nextTickMs);
        panel.list->hidePopup();

        // Removed while connected, the board stays listed through a tick. Disconnecting starts the
        // refresh again and drops it.
        second.reset();
        QTest::qWait(nextTickMs);
        QCOMPARE(panel.items().size(), 2);
        panel.button->click();
        QCOMPARE(panel.port.getState(), Port::Disconnected);
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, nextTickMs);
    }

    // A PortProbe slower than a refresh: while it lists, the list keeps its board, and a click
    // connects to it at once.
    void slowPortProbeKeepsTheList()
    {
        // Each wrapped run marks its start, sleeps 0.4 s, then marks its end. The first listing is
        // allowed two ticks to cover the delay.
        QVERIFY(wrapPortProbe("touch \"$here/started\"\nsleep 0.4\ntouch \"$here/finished\""));
        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, 2 * nextTickMs);

        // Another port comes (not a kit): the next tick lists again.
        QVERIFY(removeMarks());
        auto other = startBoard("ttySIM1", {"--description", "Tamrel DUT"});
        QVERIFY(other);
        // A run is in progress: it has started but not finished, and the list still shows ttySIM0
        // with the button working.
        QTRY_VERIFY_WITH_TIMEOUT(marked("started"), 2 * nextTickMs);
        QVERIFY(!marked("finished"));
        QCOMPARE(panel.items(), QStringList{item("ttySIM0")});
        QVERIFY(panel.button->isEnabled());
        panel.button->click();
        QVERIFY(!marked("finished")); // the click did not wait for the listing
        QTRY_COMPARE(panel.port.getState(), Port::Connected);
        QCOMPARE(panel.port.name(), QString("ttySIM0"));
        QVERIFY(user.boxes().isEmpty());
    }

    // Nothing came or went: PortProbe is not run again until its answer has aged.
    void portProbeRunsWhenPortsChangeOrItsAnswerAges()
    {
        // Each run of PortProbe appends one line to `runs`.
        QVERIFY(wrapPortProbe("echo run >> \"$here/runs\""));
        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, 2 * nextTickMs);
        QCOMPARE(probeRuns(), 1);
        // Three seconds of ticks plus opening the popup: with no port change, PortProbe is not run
        // again.
        QTest::qWait(3 * 1000);
        panel.list->showPopup();
        panel.list->hidePopup();
        QCOMPARE(probeRuns(), 1);

        auto other = startBoard("ttySIM1");
        QVERIFY(other);
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), (QStringList{item("ttySIM0"), item("ttySIM1")}), 2 * nextTickMs);
        // The new port caused exactly one more run.
        QCOMPARE(probeRuns(), 2);
        // With nothing changing, a third run comes only once the answer has aged past
        // answerLifetimeMs.
        QTRY_COMPARE_WITH_TIMEOUT(probeRuns(), 3, BoardPortWatcher::answerLifetimeMs + 2 * nextTickMs);
        QCOMPARE(panel.items(), (QStringList{item("ttySIM0"), item("ttySIM1")}));
    }

    void boardHangingUpWhileConnected()
    {
        auto board = startBoard("ttySIM0");
        QVERIFY(board);
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM0")}, nextTickMs);
        panel.button->click();
        QTRY_COMPARE(panel.port.getState(), Port::Connected);

        // The board closes its end while connected; the port must fall back to Disconnected by
        // itself.
        QVERIFY(board->hangUp());
        QTRY_COMPARE(panel.port.getState(), Port::Disconnected);
        QCOMPARE(panel.shown.last(), "0:" + connectText + ":1");
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{noDevice}, nextTickMs);
        QVERIFY(!panel.button->isEnabled());
    }

    void portThatDoesNotOpen()
    {
        // Announced and listed as a kit, but its device is no terminal.
        QVERIFY(runtime->addFile("not-a-terminal", "x"));
        // The announcement names the device path, then the description. Pointing it at a plain
        // file makes the open fail.
        QVERIFY(runtime->addFile("simulated-ports/ttySIM5",
                                 (runtime->path() + "/not-a-terminal\nTamrel DevKit\n").toUtf8()));
        ModalAnswerer user;
        Panel panel;
        QTRY_COMPARE_WITH_TIMEOUT(panel.items(), QStringList{item("ttySIM5")}, nextTickMs);

        panel.button->click();
        // The failed open shows one state with Cancel, then returns to Connect with the list
        // enabled, and no message box appears.
        QCOMPARE(panel.shown, (QStringList{"1:" + cancelText + ":0", "0:" + connectText + ":1"}));
        QVERIFY(panel.button->isEnabled());
        QVERIFY(user.boxes().isEmpty());
    }

    void onlyTheFourStatesChangeThePanel()
    {
        Panel panel; // no board: the button is disabled
        // The signal is emitted directly without the port changing, to check the panel's reaction
        // alone.
        emit panel.port.connectionStatus(Port::Connected);
        QCOMPARE(panel.button->text(), disconnectText);
        QVERIFY(!panel.list->isEnabled());
        QVERIFY(!panel.button->isEnabled()); // only a refresh decides that

        // A value outside the four states leaves the panel as it was.
        emit panel.port.connectionStatus(Port::State(7));
        QCOMPARE(panel.button->text(), disconnectText);
        QVERIFY(!panel.list->isEnabled());

        emit panel.port.connectionStatus(Port::Disconnected);
        QCOMPARE(panel.button->text(), connectText);
        QVERIFY(panel.list->isEnabled());
        // Disconnected re-enables the list, but the button stays disabled until a refresh lists a
        // board.
        QVERIFY(!panel.button->isEnabled());
    }
};

QTEST_MAIN(TestPortWidget)
#include "tst_portwidget.moc"
