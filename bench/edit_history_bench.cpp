// What the edit history costs an EDIT: the check after a store that changed
// one 4BPP tile (32 bytes) of an 8 MiB ROM, and the check that finds nothing
// changed, beside a plain memcmp of the whole ROM in the same run. Each
// reports `x_memcmp`: its time as a multiple of that comparison's. A check
// is made only when something may have written (a click on EDIT, a format's
// key, undo, redo, Save, quitting), never per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "editor/editor_state.h"
#include "editor/editing/edit_history.h"
#include "seconds_per_call.h"

namespace {

constexpr size_t ROM_BYTES = size_t{8} << 20;
constexpr size_t TILE_BYTES = 32;

struct LoadedRom {
    std::vector<uint8_t> rom = std::vector<uint8_t>(ROM_BYTES);

    LoadedRom()
    {
        std::mt19937 generator(42);
        for (uint8_t& byte : rom)
            byte = static_cast<uint8_t>(generator());
        RomData = rom.data();
        RomSize = static_cast<int32_t>(rom.size());
        StartEditHistory();
    }
    ~LoadedRom()
    {
        StopEditHistory();
        RomData = nullptr;
        RomSize = 0;
    }
};

// The plain comparison the checks are measured against: the ROM with a copy.
struct RomCompare {
    std::vector<uint8_t> a = std::vector<uint8_t>(ROM_BYTES, 7);
    std::vector<uint8_t> b = std::vector<uint8_t>(ROM_BYTES, 7);
    void operator()()
    {
        benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), ROM_BYTES));
        benchmark::ClobberMemory();
    }
};

void BM_RomMemcmp(benchmark::State& state)
{
    RomCompare compare;
    for (auto _ : state)
        compare();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ROM_BYTES));
}
BENCHMARK(BM_RomMemcmp)->Unit(benchmark::kMicrosecond);

// A store of one tile somewhere in the ROM, then the check that records it.
void BM_CheckAfterTileStore(benchmark::State& state)
{
    LoadedRom loaded;
    size_t offset = 0;
    auto store = [&] {
        offset = (offset + 0x10020) % (ROM_BYTES - TILE_BYTES);
        for (size_t i = 0; i < TILE_BYTES; ++i)
            RomData[offset + i] ^= 0x5A;
        benchmark::DoNotOptimize(RecordChanges());
    };
    for (auto _ : state)
        store();
    RomCompare compare;
    state.counters["x_memcmp"] = SecondsPerCall(store) / SecondsPerCall(compare);
}
BENCHMARK(BM_CheckAfterTileStore)->Unit(benchmark::kMicrosecond);

void BM_CheckWithNothingChanged(benchmark::State& state)
{
    LoadedRom loaded;
    auto check = [] { benchmark::DoNotOptimize(RecordChanges()); };
    for (auto _ : state)
        check();
    RomCompare compare;
    state.counters["x_memcmp"] = SecondsPerCall(check) / SecondsPerCall(compare);
}
BENCHMARK(BM_CheckWithNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
