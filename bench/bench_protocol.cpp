// Throughput of the protocol library's hot paths: CRC, link framing and unframing, and a request
// through the application and link layers. The CRC and the decoder are also measured against the
// byte-wise table CRC they replace, and the report ends with those ratios.

#include "BenchmarkRatios.h"
#include "applicationLayer.h"
#include "bytewiseCrc.h"
#include "fastCrc.h"
#include "linkLayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <vector>

namespace {

constexpr int framesPerStream = 10;
constexpr uint32_t serialReadChunk = 1500;  // what the serial line hands up per read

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

    // Back-to-back frames, as a busy serial line delivers them.
    std::vector<uint8_t> streamOf(size_t payloadSize)
    {
        const std::vector<uint8_t> frame = frameOf(patternBytes(payloadSize));
        std::vector<uint8_t> stream;
        for (int i = 0; i < framesPerStream; ++i)
            stream.insert(stream.end(), frame.begin(), frame.end());
        return stream;
    }
};

template <uint16_t (*crc)(uint16_t, const uint8_t*, uint32_t)>
void crcOverBytes(benchmark::State& state)
{
    const std::vector<uint8_t> data = patternBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc(0xFFFF, data.data(), static_cast<uint32_t>(data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Crc16(benchmark::State& state)
{
    crcOverBytes<fastCRC16>(state);
}
// 69, 1655 and 16550 bytes: one 64-byte and one 1650-byte frame, and a stream of ten of the latter.
BENCHMARK(BM_Crc16)->Arg(16)->Arg(256)->Arg(1650)->Arg(16550)->Arg(64 * 1024);

void BM_Crc16Bytewise(benchmark::State& state)
{
    crcOverBytes<BytewiseCrc::crc16>(state);
}
BENCHMARK(BM_Crc16Bytewise)->Arg(16)->Arg(69)->Arg(256)->Arg(1650)->Arg(1655)->Arg(64 * 1024);

void BM_LinkEncode(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> payload = patternBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(linkLayerEncode(fixture.link, payload.data(), static_cast<uint32_t>(payload.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinkEncode)->Arg(6)->Arg(64)->Arg(1650);

// The whole stream in one call.
void BM_LinkDecode(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> stream = fixture.streamOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(linkLayerDecode(fixture.link, stream.data(), static_cast<uint32_t>(stream.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_LinkDecode)->Arg(6)->Arg(64)->Arg(1650);

// The stream in the serial line's read chunks, so frames straddle calls.
void BM_LinkDecodeSerialChunks(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> stream = fixture.streamOf(static_cast<size_t>(state.range(0)));
    const uint32_t size = static_cast<uint32_t>(stream.size());
    for (auto _ : state) {
        for (uint32_t at = 0; at < size; at += serialReadChunk)
            linkLayerDecode(fixture.link, stream.data() + at, size - at < serialReadChunk ? size - at : serialReadChunk);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_LinkDecodeSerialChunks)->Arg(1650);

// One byte per call, the worst chunking the serial port can produce.
void BM_LinkDecodeBytewise(benchmark::State& state)
{
    LinkFixture fixture;
    const std::vector<uint8_t> frame = fixture.frameOf(patternBytes(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        for (const uint8_t& byte : frame)
            linkLayerDecode(fixture.link, &byte, 1);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_LinkDecodeBytewise)->Arg(64)->Arg(1650);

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

const std::vector<BenchmarkRatio> ratios = {
    {"CRC-16 over 1650 bytes, sliced vs byte-wise table", "BM_Crc16/1650", "BM_Crc16Bytewise/1650", 10},
    {"CRC-16 over 64 KiB, sliced vs byte-wise table", "BM_Crc16/65536", "BM_Crc16Bytewise/65536", 10},
    {"CRC-16 over 256 bytes, sliced vs byte-wise table", "BM_Crc16/256", "BM_Crc16Bytewise/256", 10},
    {"link decode, one byte per call, 64-byte payload vs byte-wise CRC of the frame", "BM_LinkDecodeBytewise/64",
     "BM_Crc16Bytewise/69", 0.5},
    {"link decode, one byte per call, 1650-byte payload vs byte-wise CRC of the frame",
     "BM_LinkDecodeBytewise/1650", "BM_Crc16Bytewise/1655", 0.5},
    {"link decode, ten 1650-byte frames in one chunk vs sliced CRC of the same bytes", "BM_LinkDecode/1650",
     "BM_Crc16/16550", 0.7},
    {"link decode, the same in 1500-byte read chunks vs sliced CRC of the same bytes",
     "BM_LinkDecodeSerialChunks/1650", "BM_Crc16/16550", 0.7},
};

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithRatios(argc, argv, ratios, std::cout);
}
