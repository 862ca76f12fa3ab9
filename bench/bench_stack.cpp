// Request/response round trips through the real stack and QSerialPort over a pseudo-terminal:
// once against the Python board simulator, once against an in-process echo that answers at the
// far end of the pty (so the figure is the stack's and the kernel's own cost, not Python's).
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "PtyPair.h"
#include "SimulatedBoard.h"
#include "fastCrc.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

QByteArray responseFrameFor(const QByteArray& request, const QByteArray& payload)
{
    // request = E7 len(2) | 10 seq flags cmd size(2) ... | crc(2)
    QByteArray application;
    application.append(char(0x10));
    application.append(request.at(4));
    application.append(char(0x01));
    application.append(request.at(6));
    application.append(char(payload.size() >> 8));
    application.append(char(payload.size() & 0xFF));
    application.append(payload);
    QByteArray frame;
    frame.append(char(0xE7));
    frame.append(char(application.size() >> 8));
    frame.append(char(application.size() & 0xFF));
    frame.append(application);
    const uint16_t crc =
        fastCRC16(0xFFFF, reinterpret_cast<const uint8_t*>(application.constData()), uint32_t(application.size()));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

// Turns the event loop until the stack has seen `expected` replies; false after 5 s.
bool waitForReplies(const int& seen, int expected)
{
    const QDeadlineTimer deadline(5000);
    while (seen < expected) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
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
    board.setReply(CMD_GET_WAVEFORM_CONFIG, 0, QByteArray(payloadSize, '\x5A'));
    int replies = 0;
    QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, [&replies] { ++replies; });
    std::cout.setstate(std::ios::failbit); // the traffic log would dominate the figure
    for (auto _ : state) {
        stack.request(CMD_GET_WAVEFORM_CONFIG, QByteArray(payloadSize, '\x33'));
        if (!waitForReplies(replies, replies + 1)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    std::cout.clear();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 2 * (payloadSize + 11));
}

void roundTripsAgainstEcho(benchmark::State& state)
{
    const int payloadSize = int(state.range(0));
    PtyPair pty;
    Communication::Stack stack;
    if (!pty.isOpen() || !stack.connectTo(pty.slavePath())) {
        state.SkipWithError("pseudo-terminal not available");
        return;
    }
    const int requestSize = payloadSize + 11;
    const QByteArray replyPayload(payloadSize, '\x5A');
    int replies = 0;
    QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, [&replies] { ++replies; });
    std::cout.setstate(std::ios::failbit);
    for (auto _ : state) {
        stack.request(CMD_GET_WAVEFORM_CONFIG, QByteArray(payloadSize, '\x33'));
        QByteArray request;
        const QDeadlineTimer deadline(5000);
        while (request.size() < requestSize && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            request += pty.readAvailable();
        }
        if (request.size() < requestSize || !pty.write(responseFrameFor(request, replyPayload))
            || !waitForReplies(replies, replies + 1)) {
            state.SkipWithError("echo round trip failed");
            break;
        }
    }
    std::cout.clear();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 2 * requestSize);
}

} // namespace

BENCHMARK(roundTripsAgainstEcho)->Arg(1)->Arg(64)->Arg(1644)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(roundTripsAgainstSimulator)->Arg(1)->Arg(64)->Arg(1644)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
