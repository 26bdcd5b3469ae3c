// The codecs against the formats' real tools' figures (tests/codecs/vectors),
// each beside a memcpy of 64 KiB in the same run:
// - decoding: every format's stream of the 64 KiB tile vector (the smallest
//   a tool made, ours for LC_LZ1), reported as bytes unpacked a second and
//   as `x_memcpy`. Goal: 200 MB/s and more for the LZ formats.
// - encoding: every tile vector in every format, the time a stream, its
//   size (`packed`), the smallest tool's (`reference`, for the GBA's the
//   smallest safe in VRAM, and ours for WRAM against every tool's) and
//   `x_reference`, their ratio. Goals: under 100 ms for 64 KiB, and a ratio
//   of 1 or less on every tile vector.
// - scanning an 8 MiB ROM for LC_LZ2 blocks: its tiles packed among noise,
//   zeros and FF, as ROMs have them. Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codecs/block_scan.h"
#include "seconds_per_call.h"
#include "tests/codecs/vector_cases.h"

namespace {

constexpr size_t BLOCK = 0x10000;

double MemcpySeconds()
{
    static const double seconds = [] {
        std::vector<uint8_t> from(BLOCK, 1), to(BLOCK);
        return SecondsPerCall(
            [&] {
                std::memcpy(to.data(), from.data(), BLOCK);
                benchmark::DoNotOptimize(to.data());
                benchmark::ClobberMemory();
            },
            64);
    }();
    return seconds;
}

void BM_Memcpy64KiB(benchmark::State& state)
{
    std::vector<uint8_t> from(BLOCK, 1), to(BLOCK);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), BLOCK);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BLOCK));
}
BENCHMARK(BM_Memcpy64KiB);

// The smallest stream a tool made of `input` in `codec`'s format; `vramSafe`
// keeps to the streams without a copy from distance 1.
Bytes SmallestReference(const std::string& codec, const std::string& input, bool vramSafe)
{
    Bytes smallest;
    for (const VectorCase& c : ReadVectorCases()) {
        if (c.codec != codec || c.name != input || c.Corner())
            continue;
        const Bytes stream = ReadVector(c.stream);
        const Codec& format = *FindCodec(codec.c_str());
        if (vramSafe && (UnpackBytes(format, stream, c.options).result.warnings & CODEC_WARN_DISTANCE_ONE))
            continue;
        if (smallest.empty() || stream.size() < smallest.size())
            smallest = stream;
    }
    return smallest;
}

void Decode(benchmark::State& state, const Codec* codec)
{
    const Bytes tiles = ReadVector("inputs/tiles_snes4bpp_10000.bin");
    Bytes stream = SmallestReference(codec->name, "tiles_snes4bpp_10000", false);
    if (stream.empty())
        stream = PackBytes(*codec, tiles);
    const UnpackOptions options = OptionsFor(*codec, tiles.size());
    Bytes out(codec->limit);
    UnpackResult result;
    for (auto _ : state) {
        codec->unpack(stream.data(), stream.size(), out.data(), out.size(), options, &result);
        benchmark::DoNotOptimize(out.data());
    }
    if (result.error != CODEC_OK || !std::equal(tiles.begin(), tiles.end(), out.begin()))
        state.SkipWithError("the stream did not unpack to the tiles");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tiles.size()));
    const double seconds = SecondsPerCall(
        [&] { codec->unpack(stream.data(), stream.size(), out.data(), out.size(), options, &result); }, 16);
    state.counters["x_memcpy"] = seconds / MemcpySeconds();
    state.counters["packed"] = double(stream.size());
}

struct EncodeCase {
    const Codec* codec;
    std::string input;
    bool vramSafe;
};

void Encode(benchmark::State& state, const EncodeCase& c)
{
    const Bytes tiles = ReadVector("inputs/" + c.input + ".bin");
    const PackOptions options = {.vramSafe = c.vramSafe};
    Bytes packed;
    for (auto _ : state) {
        packed = PackBytes(*c.codec, tiles, options);
        benchmark::DoNotOptimize(packed.data());
    }
    if (UnpackBytes(*c.codec, packed, OptionsFor(*c.codec, tiles.size())).bytes != tiles)
        state.SkipWithError("the stream did not unpack to the tiles");
    const bool gbaLz = c.codec->alignment == 4 && std::string(c.codec->name) != "gba-rle";
    const Bytes reference = SmallestReference(c.codec->name, c.input, gbaLz && c.vramSafe);
    state.counters["packed"] = double(packed.size());
    if (!reference.empty()) {
        state.counters["reference"] = double(reference.size());
        state.counters["x_reference"] = double(packed.size()) / double(reference.size());
    }
}

// 8 MiB: 64 KiB stretches of noise with a packed block of tiles in each,
// then 1 MiB of zeros and 1 MiB of FF, the padding ROMs carry.
const Bytes& ScanRom()
{
    static const Bytes rom = [] {
        const Codec& lz2 = *FindCodec("lz2");
        const Bytes tiles = ReadVector("inputs/tiles_snes4bpp.bin");
        std::mt19937 random(3);
        Bytes bytes(size_t{8} << 20);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        for (size_t at = 0; at + BLOCK <= (size_t{6} << 20); at += BLOCK) {
            const size_t start = random() % 256 * 32, length = 0x800 + random() % 256 * 32;
            const Bytes block(tiles.begin() + long(start % (tiles.size() - length)),
                              tiles.begin() + long(start % (tiles.size() - length) + length));
            const Bytes stream = PackBytes(lz2, block);
            std::copy(stream.begin(), stream.end(), bytes.begin() + long(at + 0x1000));
        }
        std::fill(bytes.begin() + (6 << 20), bytes.begin() + (7 << 20), 0x00);
        std::fill(bytes.begin() + (7 << 20), bytes.end(), 0xFF);
        return bytes;
    }();
    return rom;
}

void BM_ScanLz2In8MiB(benchmark::State& state)
{
    const Bytes& rom = ScanRom();
    size_t blocks = 0;
    for (auto _ : state) {
        blocks = 0;
        ScanForBlocks(*FindCodec("lz2"), rom.data(), rom.size(), ScanRules{},
                      [](void* count, const FoundBlock&) { ++*static_cast<size_t*>(count); }, &blocks);
    }
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_ScanLz2In8MiB)->Unit(benchmark::kMillisecond);

// Every format's decoder, and its encoder on every tile vector of its
// folder (GBA LZ both safe in VRAM and not).
const bool REGISTERED = [] {
    for (int i = 0; i < CODEC_COUNT; ++i) {
        const Codec* codec = &CODECS[i];
        benchmark::RegisterBenchmark((std::string("BM_Decode/") + codec->name).c_str(), Decode, codec);
        std::vector<std::string> inputs = {"tiles_snes4bpp", "tiles_snes4bpp_10000"};
        if (codec->alignment == 4)
            inputs.push_back("tiles_gba4bpp");
        const bool gbaLz = codec->alignment == 4 && std::string(codec->name) != "gba-rle";
        for (const std::string& input : inputs)
            for (bool vramSafe : gbaLz ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
                const std::string name = std::string("BM_Encode/") + codec->name + "/" + input +
                                         (gbaLz ? (vramSafe ? "/vram" : "/wram") : "");
                benchmark::RegisterBenchmark(name.c_str(), Encode, EncodeCase{codec, input, vramSafe})
                    ->Unit(benchmark::kMillisecond);
            }
    }
    return true;
}();

}  // namespace
