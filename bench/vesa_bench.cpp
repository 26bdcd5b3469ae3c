// The cost of showing a VBE frame: UpdateScreen of a whole 640 x 480 x 8
// frame through driver 3 (banked, the bank switch by real-mode interrupt),
// driver 4 (banked, by the protected-mode window routine) and driver 5
// (linear), and of 800 x 600 x 32 through driver 5, each beside a plain copy
// of the same number of bytes in the same run. Goals: linear within 1.5
// times its copy, banked within 2 times. RetraceSync is off, so nothing
// waits for the retrace.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/display/cpu.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "platform/host/host.h"
#include "platform/machine.h"

namespace {

constexpr size_t BYTES_640X480X8 = 640 * 480;
constexpr size_t BYTES_800X600X32 = 800 * 600 * 4;

// The mode on a fresh machine with the standard card, a pattern in Screen.
bool EnterMode(int driver, int width, int height, int depth)
{
    ChooseHost("headless");
    ResetMachine();
    RestartLibrary();
    CpuHasMmx = 1;
    SetGraphicsMode(driver, width, height, depth);
    if (!GraphicsActive)
        return false;
    for (int32_t i = 0; i < ScreenBytes; ++i)
        Screen->pixels[i] = static_cast<uint8_t>(i * 7 + i / 640);
    RetraceSync = 0;
    return true;
}

void LeaveMode()
{
    CloseGraphicsMode();
    RetraceSync = 1;
    StopHost();
}

// A plain copy of `state.range(0)` bytes between 8-byte aligned blocks, as
// Screen's pixels and the card's memory are.
void BM_Memcpy(benchmark::State& state)
{
    const auto bytes = static_cast<size_t>(state.range(0));
    std::vector<uint64_t> from(bytes / 8, 0x0102030405060708), to(bytes / 8);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(BYTES_640X480X8)->Arg(BYTES_800X600X32);

void UpdateThrough(benchmark::State& state, int driver, int width, int height, int depth, const char* label)
{
    if (!EnterMode(driver, width, height, depth)) {
        state.SkipWithError("the mode could not be set");
        LeaveMode();
        return;
    }
    for (auto _ : state) {
        UpdateScreen();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * ScreenBytes);
    state.SetLabel(label);
    LeaveMode();
}

void BM_UpdateScreen640x480x8Vesa12(benchmark::State& state)
{
    UpdateThrough(state, DRIVER_VESA12, 640, 480, 8, "banked, real-mode bank switch");
}
BENCHMARK(BM_UpdateScreen640x480x8Vesa12);

void BM_UpdateScreen640x480x8Vesa20Banked(benchmark::State& state)
{
    UpdateThrough(state, DRIVER_VESA20_BANKED, 640, 480, 8, "banked, protected-mode bank switch");
}
BENCHMARK(BM_UpdateScreen640x480x8Vesa20Banked);

void BM_UpdateScreen640x480x8Vesa20Linear(benchmark::State& state)
{
    UpdateThrough(state, DRIVER_VESA20_LINEAR, 640, 480, 8, "linear");
}
BENCHMARK(BM_UpdateScreen640x480x8Vesa20Linear);

void BM_UpdateScreen800x600x32Vesa20Linear(benchmark::State& state)
{
    UpdateThrough(state, DRIVER_VESA20_LINEAR, 800, 600, 32, "linear");
}
BENCHMARK(BM_UpdateScreen800x600x32Vesa20Linear);

}  // namespace
