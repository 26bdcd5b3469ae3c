// Drawing a full page (16 columns, 20 rows of 8 x 8 tiles) in each built-in
// format on each vector path the processor runs, beside a memcpy of the
// page's 20480 output bytes in the same run. Each draw reports `x_memcpy`:
// its time as a multiple of that copy's. Goals, on the chosen path: 1BPP
// and MODE7 within 3, 2BPP and 4BPP within 6, 8BPP within 10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/image.h"
#include "seconds_per_call.h"
#include "vector_path_runs.h"

namespace {

constexpr size_t PAGE_PIXELS = 16 * 8 * 20 * 8;

// The editor's globals for a full page of 8 x 8 tiles over random ROM bytes,
// drawn into a screen of the editor's shape.
struct Page {
    std::vector<uint8_t> rom;
    std::vector<uint8_t> pixels;
    Image screen{};

    explicit Page(int slot) : rom(PAGE_PIXELS * 8 + 64), pixels(SCRATCH_BUFFER_SIZE)
    {
        std::mt19937 generator(42);
        for (uint8_t& byte : rom)
            byte = static_cast<uint8_t>(generator());
        screen.width = CANVAS_STRIDE;
        screen.height = CANVAS_HEIGHT;
        screen.depth = 8;
        screen.pixels = pixels.data();
        screen.flags = IMAGE_FOREIGN_PIXELS;
        Screen = &screen;
        RomData = rom.data();
        RomSize = static_cast<int32_t>(rom.size());
        RomOffset = 0;
        CurrentFormat = slot;
        TileHeight = 8;
        TileColumns = 16;
        TileRows = 20;
    }
    ~Page()
    {
        Screen = nullptr;
        RomData = nullptr;
        RomSize = 0;
    }
};

// The copy the draws are measured against: from and to are 64-byte aligned
// and a whole number of pages apart. (Some processors' string copy slows
// down many times over for other distances, which would flatter the draws.)
struct PageCopy {
    static constexpr size_t DISTANCE = 8 * 4096;
    std::vector<uint8_t> block = std::vector<uint8_t>(DISTANCE + PAGE_PIXELS + 64, 1);
    uint8_t* from = block.data() + (64 - reinterpret_cast<uintptr_t>(block.data()) % 64) % 64;
    uint8_t* to = from + DISTANCE;

    void operator()()
    {
        std::memcpy(to, from, PAGE_PIXELS);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
};

void BM_PageMemcpy(benchmark::State& state)
{
    PageCopy copy;
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PAGE_PIXELS));
}
BENCHMARK(BM_PageMemcpy);

void BM_DrawPage(benchmark::State& state)
{
    const int slot = static_cast<int>(state.range(0));
    const UsingVectorPath path(state, 1);
    Page page(slot);
    const TileFormat& format = FormatTable[slot];
    auto draw = [&] {
        format.draw();
        benchmark::DoNotOptimize(page.pixels.data());
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        draw();
    state.SetLabel(std::string(format.name) + " " + path.Label());
    PageCopy copy;
    const std::chrono::milliseconds least(200);
    state.counters["x_memcpy"] = SecondsPerCall(draw, 1000, least) / SecondsPerCall(copy, 1000, least);
}
BENCHMARK(BM_DrawPage)->Apply([](benchmark::internal::Benchmark* b) {
    for (int slot = 1; slot <= 5; ++slot)
        OnEveryVectorPath(b, slot);
});

}  // namespace
