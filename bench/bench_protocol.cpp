// Throughput of the protocol library's hot paths: CRC, link framing and
// unframing, and a request through the application and link layers.

#include "applicationLayer.h"
#include "fastCrc.h"
#include "linkLayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> patternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + 17);
    return bytes;
}

// Serial port stand-in that keeps the last frame handed down.
struct FrameSink {
    LayerInterface iface;  // first member: the handle leads back to the sink
    std::vector<uint8_t> frame;
};

bool keepFrame(LayerHandle self, const uint8_t* data, uint32_t length)
{
    reinterpret_cast<FrameSink*>(self)->frame.assign(data, data + length);
    return true;
}

bool countPayload(LayerHandle self, const uint8_t*, uint32_t length)
{
    benchmark::DoNotOptimize(self);
    benchmark::DoNotOptimize(length);
    return true;
}

// Owns one link instance for the length of a benchmark.
struct LinkFixture {
    FrameSink serial{{keepFrame, nullptr, nullptr, nullptr}, {}};
    LayerInterface upper{nullptr, countPayload, nullptr, nullptr};
    LayerHandle link = linkLayerInit(&serial.iface);

    LinkFixture() { linkLayerConnectUpper(link, &upper); }
    ~LinkFixture() { linkLayerDelete(link); }

    std::vector<uint8_t> frameOf(const std::vector<uint8_t>& payload)
    {
        linkLayerEncode(link, payload.data(), static_cast<uint32_t>(payload.size()));
        return serial.frame;
    }
};

void BM_Crc16(benchmark::State& state)
{
    const std::vector<uint8_t> data = patternBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fastCRC16(0xFFFF, data.data(), static_cast<uint32_t>(data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(16)->Arg(256)->Arg(1650)->Arg(64 * 1024);

void BM_LinkEncode(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> payload = patternBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(linkLayerEncode(fixture.link, payload.data(), static_cast<uint32_t>(payload.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinkEncode)->Arg(6)->Arg(64)->Arg(1650);

// A chunk of back-to-back frames, as a busy serial line delivers them.
void BM_LinkDecode(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> frame = fixture.frameOf(patternBytes(static_cast<size_t>(state.range(0))));
    std::vector<uint8_t> stream;
    while (stream.size() < 16 * 1024)
        stream.insert(stream.end(), frame.begin(), frame.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(linkLayerDecode(fixture.link, stream.data(), static_cast<uint32_t>(stream.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_LinkDecode)->Arg(6)->Arg(64)->Arg(1650);

// One byte per call, the worst chunking the serial port can produce.
void BM_LinkDecodeBytewise(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> frame = fixture.frameOf(patternBytes(64));
    for (auto _ : state) {
        for (uint8_t byte : frame)
            linkLayerDecode(fixture.link, &byte, 1);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_LinkDecodeBytewise);

void BM_ApplicationSend(benchmark::State& state)
{
    LinkFixture fixture;
    LayerHandle app = applicationLayerInit(fixture.link);
    const std::vector<uint8_t> payload = patternBytes(static_cast<size_t>(state.range(0)));
    uint8_t sequenceNumber = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applicationLayerSendCommandAsynch(
            app, 20, sequenceNumber++, payload.data(), static_cast<uint32_t>(payload.size())));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    applicationLayerDelete(app);  // frees the fixture's link layer too
    fixture.link = nullptr;
}
BENCHMARK(BM_ApplicationSend)->Arg(1)->Arg(64)->Arg(1644);

} // namespace
