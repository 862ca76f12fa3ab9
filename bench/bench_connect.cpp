// How long the GUI thread is kept from its event loop while the main window connects a simulated
// board with four QVR4120 chips, as a 5 ms probe timer sees it: the longest gap between two of
// its ticks, during the connection (until the board's traffic has settled), at the first showing
// of each chip's tabs (the longest of all, and of each kind of tab), at each board-wide button of
// the chip strip (the longest of all, with the traffic each one causes), and at the disconnection;
// then the same for boards whose board information lists 30 and 300 chip slots. Run from the
// program's folder (styles, fonts); prints one "block-ms <phase> <milliseconds>" line per
// phase. bench/connect_block.py runs it beside a minimal Qt window's start-up.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "CommunicationPort.h"
#include "ResponseStatus.h"
#include "SimulatedBoard.h"
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int probeIntervalMs = 5;
// The board is taken to be done with the connection once it has received nothing for this long.
constexpr int quietMs = 400;

class BlockProbe
{
public:
    BlockProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(probeIntervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        clock.start();
    }

    void start()
    {
        longestNs = 0;
        lastNs = clock.nsecsElapsed();
        timer.start();
    }
    double longestMs()
    {
        tick();
        return longestNs / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longestNs = std::max(longestNs, now - lastNs);
        lastNs = now;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    qint64 longestNs = 0;
};

bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

void runFor(int ms)
{
    runUntil([] { return false; }, ms);
}

// Lets the event loop run until the board has received no frame for quietMs.
void runUntilQuiet(SimulatedBoard& board)
{
    int seen = -1;
    QElapsedTimer sinceChange;
    sinceChange.start();
    runUntil(
        [&] {
            if (sinceChange.elapsed() < quietMs)
                return false;
            const int count = board.frames().size();
            if (count == seen)
                return true;
            seen = count;
            sinceChange.restart();
            return false;
        },
        20000);
}

void report(const std::string& phase, double ms)
{
    std::printf("block-ms %s %.1f\n", phase.c_str(), ms);
    std::fflush(stdout);
}

int countOf(const QList<SimulatedFrame>& frames, int command)
{
    return int(std::count_if(frames.cbegin(), frames.cend(),
                             [command](const SimulatedFrame& frame) { return frame.command == command; }));
}

// `slotsShown`: how many slots ask for their stored configuration once their Basic tabs are built.
bool connectAndDisconnect(MainWindow& window, SimulatedBoard& board, BlockProbe& probe, const std::string& suffix,
                          int slotsShown, bool openEveryTab)
{
    board.clearFrames();
    probe.start();
    window.boardPort().connectTo(board.portName());
    if (!runUntil([&] { return window.boardPort().getState() == Communication::Port::Connected; }, 20000)) {
        std::fprintf(stderr, "the board did not connect\n");
        return false;
    }
    if (!runUntil([&] { return countOf(board.frames(), CMD_GET_SENSING_CONFIG) >= slotsShown; }, 60000)) {
        std::fprintf(stderr, "the chip panels did not ask for their configuration\n");
        return false;
    }
    runUntilQuiet(board);
    report("connect" + suffix, probe.longestMs());

    auto* chips = window.findChild<QTabWidget*>("ChannelTabs");
    double firstShows = 0;
    // The longest first showing of each kind of tab, over the chips.
    std::map<std::string, double> firstShowsByTab;
    for (int chip = 0; openEveryTab && chips && chip < chips->count(); ++chip) {
        chips->setCurrentIndex(chip);
        auto* functions = chips->widget(chip)->findChild<QTabWidget*>("FunctionTabs");
        for (int tab = 0; functions && tab < functions->count(); ++tab) {
            probe.start();
            functions->setCurrentIndex(tab);
            runFor(200);
            const double ms = probe.longestMs();
            firstShows = std::max(firstShows, ms);
            double& byTab = firstShowsByTab[functions->tabText(tab).remove(' ').toStdString()];
            byTab = std::max(byTab, ms);
        }
    }
    if (openEveryTab) {
        report("first-show-of-a-tab" + suffix, firstShows);
        for (const auto& [tab, ms] : firstShowsByTab)
            report("first-show-" + tab + suffix, ms);
    }

    if (openEveryTab) {
        double buttons = 0;
        for (const char* text : {"Sync. All", "Desync. All", "Save in memory", "Load from memory", "Factory Reset"}) {
            QPushButton* pressed = nullptr;
            for (QPushButton* button : window.findChildren<QPushButton*>())
                if (button->text() == text && button->isEnabled())
                    pressed = button;
            if (!pressed) {
                std::fprintf(stderr, "no button \"%s\"\n", text);
                return false;
            }
            probe.start();
            pressed->click();
            runUntilQuiet(board);
            buttons = std::max(buttons, probe.longestMs());
        }
        report("board-wide-button" + suffix, buttons);
    }

    probe.start();
    window.boardPort().disconnect();
    runUntil([&] { return window.boardPort().getState() == Communication::Port::Disconnected; }, 20000);
    runFor(300);
    report("disconnect" + suffix, probe.longestMs());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QTemporaryDir announcements;
    qputenv("DEVKIT_SIMULATED_PORTS", announcements.path().toLocal8Bit());
    app.setStyleSheet(setStyle());
    Communication::Port::skipFwValidation = true;

    SimulatedBoard board({"--board-type", "8"});
    if (!board.isReady()) {
        std::fprintf(stderr, "the simulated board did not start\n");
        return 1;
    }
    MainWindow window;
    window.show();
    runFor(500);
    BlockProbe probe;
    if (!connectAndDisconnect(window, board, probe, "", 4, true))
        return 1;
    // Boards that claim more chips than a board carries: 30 slots, and 300 (of which the first
    // 256 have a slot index).
    for (const auto& [count, chipId] : {std::pair{30, 0x4114}, std::pair{300, 0x006A}}) {
        board.setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS, boardInformationListing(count, chipId));
        if (!connectAndDisconnect(window, board, probe, "-" + std::to_string(count) + "-slots", std::min(count, 256),
                                  false))
            return 1;
    }
    return 0;
}
