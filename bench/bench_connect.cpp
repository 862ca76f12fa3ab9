// How long the GUI thread is kept from its event loop while the main window connects a simulated
// board with four QVR4120 chips, as a 5 ms probe timer sees it: the longest gap between two of
// its ticks, during the connection (until the board's traffic has settled), at the first showing
// of each chip's tabs (the longest of all, and of each kind of tab), at each board-wide button of
// the chip strip (the longest of all, with the traffic each one causes), and at the disconnection;
// then the same for boards whose board information lists 30 and 300 chip slots. Between the two,
// boards of 4, 32 and 120 slots connect with no tab opened: how long after the window learns the
// board information the last of the slots' read-back requests is handed to the line, and how much
// resident memory the connected board adds. Run from the program's folder (styles, fonts); prints
// one "block-ms <phase> <milliseconds>" line per phase, and "readback-ms <N>-slots <milliseconds>"
// and "rss-added-mib <N>-slots <MiB>" per slot count. bench/connect_block.py runs it beside a
// minimal Qt window's start-up and resident memory.
#include "BoardInformationReply.h"
#include "CmdNames.h"
#include "CommunicationPort.h"
#include "CommunicationStack.h"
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

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int probeIntervalMs = 5;
// The board is taken to be done with the connection once it has received nothing for this long.
constexpr int quietMs = 400;
// What a slot asks for when its panel is built: its waveform, trigger and sensing configuration.
constexpr int readBacksPerSlot = 3;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Knows when the event being handled began to be handled, so that a signal can be dated before
// its first receiver ran: the window connects to the port before this program can, and builds the
// board's panel in its slot before ours hears of the board.
class DatedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth++ == 0)
            startedNs = nowNs();
        const bool handled = QApplication::notify(receiver, event);
        --depth;
        return handled;
    }
    // The start of the outermost event being handled, on the clock of nowNs().
    qint64 eventStartedNs() const { return startedNs; }

private:
    int depth = 0;
    qint64 startedNs = 0;
};

bool isReadBack(int command)
{
    return command == CMD_GET_WAVEFORM_CONFIG || command == CMD_GET_TRIGGER || command == CMD_GET_SENSING_CONFIG;
}

// Follows the slots' read-back requests through the stack while it lives: when the port reports
// the board connected, when the last request is handed to the line, and how many were answered.
class ReadBackWatch
{
public:
    ReadBackWatch(const DatedApplication& app, Communication::Port& port, int slotCount)
        : expected(readBacksPerSlot * slotCount)
    {
        QObject::connect(&port, &Communication::Port::connectionStatus, &context,
                         [this, &app](Communication::Port::State state) {
                             if (state == Communication::Port::Connected)
                                 connectedNs = app.eventStartedNs();
                         });
        QObject::connect(port.getCommStack(), &Communication::Stack::dataToTransmit, &context,
                         [this](int, int command, const QByteArray&) {
                             if (isReadBack(command) && ++handed == expected)
                                 lastHandedNs = nowNs();
                         });
        QObject::connect(port.getCommStack(), &Communication::Stack::applicationFrameResponse, &context,
                         [this](int command, int, ResponseStatus, const QByteArray&) {
                             if (isReadBack(command))
                                 ++answered;
                         });
    }

    bool allAnswered() const { return answered >= expected; }
    double readBackMs() const { return (lastHandedNs - connectedNs) / 1e6; }

private:
    QObject context;
    const int expected;
    int handed = 0;
    int answered = 0;
    qint64 connectedNs = 0;
    qint64 lastHandedNs = 0;
};

// Resident memory, after the allocator has handed its free pages back: what is left is in use.
double residentMiB()
{
    malloc_trim(0);
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second field: the resident pages.
        if (std::fscanf(statm, "%*d %ld", &resident) != 1)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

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

struct UntouchedFigures {
    double readBackMs = 0;
    double residentAddedMiB = 0;
};

// Connects the board and opens no tab; its figures are taken once every read-back was answered
// and the board's traffic has settled, and the board is disconnected again.
std::optional<UntouchedFigures> connectUntouched(const DatedApplication& app, MainWindow& window,
                                                 SimulatedBoard& board, int slotCount)
{
    Communication::Port& port = window.boardPort();
    runFor(300);
    const double before = residentMiB();
    ReadBackWatch readBacks(app, port, slotCount);
    board.clearFrames();
    if (!port.connectTo(board.portName())) {
        std::fprintf(stderr, "the board's line did not open\n");
        return std::nullopt;
    }
    if (!runUntil([&] { return readBacks.allAnswered(); }, 60000)) {
        std::fprintf(stderr, "the %d slots' read-back requests were not all answered\n", slotCount);
        return std::nullopt;
    }
    runUntilQuiet(board);
    const UntouchedFigures figures{readBacks.readBackMs(), residentMiB() - before};

    port.disconnect();
    runUntil([&] { return port.getState() == Communication::Port::Disconnected; }, 20000);
    return figures;
}

// Boards of 4, 32 and 120 slots whose tabs nobody opens; 32 and 120 slots connect here for the
// first time, and the four-slot connection before took the one-off costs of a first connection.
// A board's controllers stay until the next board's replace them: every board here follows a
// four-slot one and is followed by one, so that each figure, and the phases after these, start
// from what a four-slot board leaves behind.
bool reportUntouchedBoards(const DatedApplication& app, MainWindow& window, SimulatedBoard& board)
{
    const QByteArray fourSlots = boardInformationListing(4, 0x4114);
    for (const int count : {4, 32, 120}) {
        if (count != 4 && !board.setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS,
                                          boardInformationListing(count, 0x4114)))
            return false;
        const std::optional<UntouchedFigures> figures = connectUntouched(app, window, board, count);
        if (!figures)
            return false;
        std::printf("readback-ms %d-slots %.1f\n", count, figures->readBackMs);
        std::printf("rss-added-mib %d-slots %.1f\n", count, figures->residentAddedMiB);
        std::fflush(stdout);
        if (count != 4 && !(board.setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS, fourSlots)
                            && connectUntouched(app, window, board, 4)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    DatedApplication app(argc, argv);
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
    if (!reportUntouchedBoards(app, window, board))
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
