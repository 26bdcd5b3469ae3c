// Reading palettes out of save states: a genuine gzip'd Snes9x snapshot and
// Mednafen state, and the refusal of a gzip bomb (2 GiB of blocks packed
// into 2 MiB), which unpacks the 64 MiB the readers allow and no more.
// Each reports `x_inflate`: its time as a multiple of zlib's alone
// unpacking as many bytes of the same file into one block, in the same run;
// the rest is what the reader adds. Goal: the bomb within 1.5.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/palettes/palette_kinds.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const char* name)
{
    std::ifstream file(std::string(KELP_SOURCE_DIR) + "/tests/editor/palettes/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The Snes9x header, then blocks of a million zero bytes, 2048 of them;
// every block packs alike after a full flush, so one is packed and repeated.
Bytes Snes9xBomb()
{
    z_stream zlib{};
    deflateInit2(&zlib, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    auto pack = [&](const std::string& plain) {
        Bytes packed(deflateBound(&zlib, plain.size()) + 64);
        zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
        zlib.avail_in = static_cast<uInt>(plain.size());
        zlib.next_out = packed.data();
        zlib.avail_out = static_cast<uInt>(packed.size());
        deflate(&zlib, Z_FULL_FLUSH);
        packed.resize(packed.size() - zlib.avail_out);
        return packed;
    };
    std::string block = "ZER:999989:";
    block.resize(1000000, '\0');
    Bytes bomb = pack("#!s9xsnp:0012\n");
    const Bytes packedBlock = pack(block);
    deflateEnd(&zlib);
    for (int i = 0; i < 2048; ++i)
        bomb.insert(bomb.end(), packedBlock.begin(), packedBlock.end());
    return bomb;
}

PaletteReadResult ReadBytes(PaletteKind kind, Bytes& bytes)
{
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    Palette palette;
    const PaletteReadResult result = ReadOpenPalette(kind, file, palette);
    std::fclose(file);
    benchmark::DoNotOptimize(palette);
    return result;
}

// Seconds for zlib alone to unpack the first `size` bytes of `packed` into
// a block of 16 KiB, again and again; the best of a few.
double InflateSeconds(const Bytes& packed, size_t size)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        z_stream zlib{};
        inflateInit2(&zlib, 15 + 16);
        zlib.next_in = const_cast<uint8_t*>(packed.data());
        zlib.avail_in = static_cast<uInt>(packed.size());
        uint8_t block[16 << 10];
        while (zlib.total_out < size) {
            zlib.next_out = block;
            zlib.avail_out = sizeof block;
            if (inflate(&zlib, Z_NO_FLUSH) != Z_OK)
                break;
            benchmark::DoNotOptimize(block);
        }
        inflateEnd(&zlib);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Measure(benchmark::State& state, PaletteKind kind, Bytes bytes, PaletteReadResult expected,
             size_t unpacked)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (ReadBytes(kind, bytes) != expected)
            state.SkipWithError("unexpected result");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_inflate"] = seconds / static_cast<double>(state.iterations()) / InflateSeconds(bytes, unpacked);
}

void BM_ReadSnes9xSnapshot(benchmark::State& state)
{
    // Read as far as the PPU block's colours: 2782 bytes.
    Measure(state, PALETTE_KIND_SNES9X, Fixture("snes9x_cgramtest.000"), PALETTE_READ_OK, 2782);
}
BENCHMARK(BM_ReadSnes9xSnapshot);

void BM_ReadMednafenState(benchmark::State& state)
{
    // The default module's colours lie 263212 bytes into a blob at byte 252.
    Measure(state, PALETTE_KIND_MEDNAFEN, Fixture("mednafen_snes_autosave.mca"), PALETTE_READ_OK, 263476);
}
BENCHMARK(BM_ReadMednafenState);

void BM_RefuseGzipBomb(benchmark::State& state)
{
    Measure(state, PALETTE_KIND_SNES9X, Snes9xBomb(), PALETTE_READ_INVALID, STATE_INFLATE_LIMIT);
}
BENCHMARK(BM_RefuseGzipBomb)->Unit(benchmark::kMillisecond);

}  // namespace
