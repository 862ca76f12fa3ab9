// Request/reply round trips through the real stack and QSerialPort over a pseudo-terminal, with
// the traffic log written to a file as a user's redirection would. The far end is an echo thread
// of this process, so the figure is the program's and the kernel's cost, not a board's. Beside
// each, the same frames through a bare QSerialPort on the same kind of pty: the program's own
// cost is what the ratio of the two shows. Round trips against the Python board simulator come
// last, for scale.
#include "BenchmarkRatios.h"
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "PtyEcho.h"
#include "SimulatedBoard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <ext/stdio_filebuf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int benchCommand = CMD_GET_WAVEFORM_CONFIG;

// Turns the event loop, sleeping in it as a program does, until `count` reaches `target`;
// false after 5 s.
bool waitFor(const qint64& count, qint64 target)
{
    const QDeadlineTimer deadline(5000);
    QTimer wakeUp;  // so that a lost reply ends the wait
    wakeUp.start(100);
    while (count < target) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The program's way: requests through the stack, replies counted from its response signal.
class StackLine
{
public:
    StackLine(const QString& portName, int payloadSize)
        : payload(payloadSize, '\x33')
    {
        opened = stack.connectTo(portName);
        QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, [this] { ++replies; });
    }
    bool isOpen() const { return opened; }

    bool roundTrips(int inFlight)
    {
        const qint64 target = replies + inFlight;
        for (int i = 0; i < inFlight; ++i)
            stack.request(benchCommand, payload);
        return waitFor(replies, target);
    }

private:
    Communication::Stack stack;
    const QByteArray payload;
    bool opened = false;
    qint64 replies = 0;
};

// The baseline: the same request frames written to a bare QSerialPort, replies counted by bytes.
class BareLine
{
public:
    BareLine(const QString& portName, int payloadSize)
        : replySize(payloadSize + 11)
    {
        const std::vector<uint8_t> payload(size_t(payloadSize), 0x33);
        for (int seq = 0; seq < 256; ++seq) {
            const std::vector<uint8_t> frame = requestFrame(seq, benchCommand, payload);
            frames.emplace_back(reinterpret_cast<const char*>(frame.data()), int(frame.size()));
        }
        port.setPortName(portName);
        port.setBaudRate(QSerialPort::Baud115200);
        opened = port.open(QIODevice::ReadWrite);
        QObject::connect(&port, &QSerialPort::readyRead, [this] { received += port.readAll().size(); });
    }
    bool isOpen() const { return opened; }

    bool roundTrips(int inFlight)
    {
        const qint64 target = received + inFlight * replySize;
        for (int i = 0; i < inFlight; ++i)
            port.write(frames[nextSeq++]);
        return waitFor(received, target);
    }

private:
    QSerialPort port;
    std::vector<QByteArray> frames;
    const qint64 replySize;
    bool opened = false;
    qint64 received = 0;
    uint8_t nextSeq = 0;
};

// Times `roundTrips` including the work it left queued for the event loop (the log's flush).
template <typename Line>
bool timeRoundTrips(Line& line, int inFlight, double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const bool done = line.roundTrips(inFlight);
    QCoreApplication::sendPostedEvents();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return done;
}

// Bare and stack batches alternate, each first in every other iteration, on two lines of one
// echo, so that both see the same machine however its load changes.
void roundTrips(benchmark::State& state)
{
    const int payloadSize = int(state.range(0));
    const int inFlight = int(state.range(1));
    PtyEcho echo(benchCommand, payloadSize, 2);
    if (!echo.isOpen()) {
        state.SkipWithError("pseudo-terminal not available");
        return;
    }
    BareLine bare(echo.slavePath(0), payloadSize);
    StackLine stack(echo.slavePath(1), payloadSize);
    if (!bare.isOpen() || !stack.isOpen()) {
        state.SkipWithError("pseudo-terminal not available");
        return;
    }
    double bareSeconds = 0;
    double stackSeconds = 0;
    bool stackFirst = false;
    for (auto _ : state) {
        const bool done = stackFirst ? timeRoundTrips(stack, inFlight, stackSeconds) && timeRoundTrips(bare, inFlight, bareSeconds)
                                     : timeRoundTrips(bare, inFlight, bareSeconds) && timeRoundTrips(stack, inFlight, stackSeconds);
        if (!done) {
            state.SkipWithError("echo round trip failed");
            return;
        }
        stackFirst = !stackFirst;
    }
    const double roundTripsDone = double(state.iterations()) * inFlight;
    state.counters["bare_per_s"] = benchmark::Counter(roundTripsDone / bareSeconds);
    state.counters["stack_per_s"] = benchmark::Counter(roundTripsDone / stackSeconds);
    // With repetitions, the median of this beats a ratio of medians taken at different loads.
    state.counters["stack_vs_bare"] = benchmark::Counter(bareSeconds / stackSeconds);
}

void roundTripsAgainstSimulator(benchmark::State& state)
{
    const int payloadSize = int(state.range(0));
    SimulatedBoard board;
    Communication::Stack stack;
    if (!board.isReady() || !stack.connectTo(board.portName())) {
        state.SkipWithError("simulated board not available");
        return;
    }
    board.setReply(benchCommand, 0, QByteArray(payloadSize, '\x5A'));
    qint64 replies = 0;
    QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, [&replies] { ++replies; });
    const QByteArray payload(payloadSize, '\x33');
    for (auto _ : state) {
        stack.request(benchCommand, payload);
        if (!waitFor(replies, replies + 1)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void registerRoundTrips()
{
    benchmark::RegisterBenchmark("roundTrips", roundTrips)
        ->ArgNames({"payload", "inFlight"})
        ->Args({1, 1})
        ->Args({1644, 1})
        ->Args({1, 10})
        ->Args({1, 100})
        ->Args({1644, 10})
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("roundTripsAgainstSimulator", roundTripsAgainstSimulator)
        ->Arg(1)
        ->Arg(1644)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

BenchmarkRatio stackAgainstBare(const char* what, const std::string& arguments, double target)
{
    return {what, "roundTrips/" + arguments + "/real_time#stack_vs_bare", "", target};
}

const std::vector<BenchmarkRatio> ratios = {
    stackAgainstBare("round trips, 1-byte payloads, one at a time", "payload:1/inFlight:1", 0.9),
    stackAgainstBare("round trips, 1644-byte payloads, one at a time", "payload:1644/inFlight:1", 0.9),
    stackAgainstBare("round trips, 1-byte payloads, 10 in flight", "payload:1/inFlight:10", 0.8),
    stackAgainstBare("round trips, 1-byte payloads, 100 in flight", "payload:1/inFlight:100", 0.6),
    stackAgainstBare("round trips, 1644-byte payloads, 10 in flight", "payload:1644/inFlight:10", 0.8),
};

qint64 linesIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

} // namespace

// The report goes where standard output went; standard output itself, and with it the traffic
// log, goes to a file (DEVKIT_TRAFFIC_LOG, or a temporary one that is removed at the end).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* chosenLog = std::getenv("DEVKIT_TRAFFIC_LOG");
    char temporaryLog[] = "/tmp/bench_stack-traffic-XXXXXX";
    const int logFd = chosenLog ? ::open(chosenLog, O_WRONLY | O_CREAT | O_TRUNC, 0644) : mkstemp(temporaryLog);
    const QString logPath = QString::fromLocal8Bit(chosenLog ? chosenLog : temporaryLog);
    if (logFd < 0) {
        std::perror("traffic log");
        return 1;
    }
    std::fflush(stdout);
    __gnu_cxx::stdio_filebuf<char> reportBuffer(::dup(STDOUT_FILENO), std::ios::out);
    std::ostream report(&reportBuffer);
    ::dup2(logFd, STDOUT_FILENO);
    ::close(logFd);

    registerRoundTrips();
    const int result = runBenchmarksWithRatios(argc, argv, ratios, report);
    std::fflush(stdout);
    report << "traffic log: " << linesIn(logPath) << " lines written to " << logPath.toStdString()
           << (chosenLog ? "\n" : " (removed)\n");
    if (!chosenLog)
        QFile::remove(logPath);
    return result;
}
