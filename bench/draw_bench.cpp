// The drawing inner loops against the plain memory operations they stand
// beside: a whole 320 x 200 screen at depth 8 filled, copied opaque and
// copied with a key, each next to memset or memcpy of the same 64000 bytes.
// The part-width variants take the row-by-row path (no rows that touch).
// The keyed copy runs on each vector path the processor runs and reports
// `x_memcpy`, its time as a multiple of the copy's in the same run; the
// goal, on the chosen path, is within 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/display/draw.h"
#include "gfx/display/image.h"
#include "seconds_per_call.h"
#include "vector_path_runs.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;
constexpr size_t BYTES = WIDTH * HEIGHT;

// A screen-sized 8-bit target, freed when the benchmark ends.
struct Target {
    Target() : image(CreateImage(WIDTH, HEIGHT, 8)) {}
    ~Target() { DestroyImage(image); }
    Image* image;
};

// A screen-sized block of indices, one pixel in four the key 0 (the mouse
// pointer and menu icons use keyed copies like this).
std::vector<uint8_t> SourceBlock()
{
    std::vector<uint8_t> block(BYTES);
    uint32_t seed = 12345;
    for (uint8_t& pixel : block) {
        seed = seed * 1103515245 + 12345;
        pixel = static_cast<uint8_t>(seed >> 16);
        if ((seed >> 8) % 4 == 0)
            pixel = 0;
    }
    return block;
}

void Count(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Memset(benchmark::State& state)
{
    Target target;
    uint8_t colour = 0;
    for (auto _ : state) {
        std::memset(target.image->pixels, ++colour, BYTES);
        benchmark::ClobberMemory();
    }
    Count(state, BYTES);
}

void BM_FillRect(benchmark::State& state)
{
    Target target;
    uint8_t colour = 0;
    for (auto _ : state) {
        FillRect(target.image, 0, 0, WIDTH, HEIGHT, ++colour);
        benchmark::ClobberMemory();
    }
    Count(state, BYTES);
}

void BM_FillRectRows(benchmark::State& state)
{
    Target target;
    uint8_t colour = 0;
    for (auto _ : state) {
        FillRect(target.image, 1, 0, WIDTH - 2, HEIGHT, ++colour);
        benchmark::ClobberMemory();
    }
    Count(state, (WIDTH - 2) * HEIGHT);
}

void BM_Memcpy(benchmark::State& state)
{
    Target target;
    std::vector<uint8_t> source = SourceBlock();
    for (auto _ : state) {
        std::memcpy(target.image->pixels, source.data(), BYTES);
        benchmark::ClobberMemory();
    }
    Count(state, BYTES);
}

void BM_PutImage(benchmark::State& state)
{
    Target target;
    std::vector<uint8_t> source = SourceBlock();
    for (auto _ : state) {
        PutImage(target.image, source.data(), 0, 0, WIDTH, HEIGHT);
        benchmark::ClobberMemory();
    }
    Count(state, BYTES);
}

void BM_PutImageRows(benchmark::State& state)
{
    Target target;
    std::vector<uint8_t> source = SourceBlock();
    for (auto _ : state) {
        PutImage(target.image, source.data(), 1, 0, WIDTH - 2, HEIGHT);
        benchmark::ClobberMemory();
    }
    Count(state, (WIDTH - 2) * HEIGHT);
}

void BM_PutImageKey(benchmark::State& state)
{
    const UsingVectorPath path(state, 0);
    Target target;
    std::vector<uint8_t> source = SourceBlock();
    auto keyed = [&] {
        PutImageKey(target.image, source.data(), 0, 0, WIDTH, HEIGHT, 0);
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        keyed();
    Count(state, BYTES);
    state.SetLabel(path.Label());
    auto copy = [&] {
        std::memcpy(target.image->pixels, source.data(), BYTES);
        benchmark::ClobberMemory();
    };
    const std::chrono::milliseconds least(200);
    state.counters["x_memcpy"] = SecondsPerCall(keyed, 100, least) / SecondsPerCall(copy, 100, least);
}

}  // namespace

BENCHMARK(BM_Memset);
BENCHMARK(BM_FillRect);
BENCHMARK(BM_FillRectRows);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PutImage);
BENCHMARK(BM_PutImageRows);
BENCHMARK(BM_PutImageKey)->Apply([](benchmark::internal::Benchmark* b) { OnEveryVectorPath(b); });
