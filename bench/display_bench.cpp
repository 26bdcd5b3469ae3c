// The cost of showing a frame: UpdateScreen of a full 320 x 200 frame into
// the model's video memory, beside a plain 64000-byte memcpy in the same run
// (the goal: within 1.5 times the copy), and the back ends' presentation of
// that frame (the SDL window's present needs a display: run under Xvfb).
//
//   display_bench                      the benchmarks
//   display_bench --cpu_use[=SECONDS]  the CPU use of a program that clears,
//                                      draws and shows a frame at every
//                                      retrace in the window (default 10 s;
//                                      needs DISPLAY, e.g. under xvfb-run)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/display/cpu.h"
#include "gfx/display/draw.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/headless/headless_pacing.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace {

constexpr size_t FRAME_BYTES = 64000;

// Mode 13h on a fresh machine with the given back end, a pattern in Screen.
bool EnterMode(const char* host, uint8_t mmx)
{
    ChooseHost(host);
    // Frames as fast as they come, not at the display's pace.
    PaceHeadlessClock(false);
    ResetMachine();
    RestartLibrary();
    CpuHasMmx = mmx;
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    if (!GraphicsActive)
        return false;
    for (size_t i = 0; i < FRAME_BYTES; ++i)
        Screen->pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
    return true;
}

void LeaveMode()
{
    CloseGraphicsMode();
    RetraceSync = 1;
    StopHost();
}

void BM_Memcpy64000(benchmark::State& state)
{
    // Aligned as Screen's pixels and the card's memory are.
    std::vector<uint64_t> from(FRAME_BYTES / 8, 0x0102030405060708), to(FRAME_BYTES / 8);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t{FRAME_BYTES});
}
BENCHMARK(BM_Memcpy64000);

// The copy alone: RetraceSync off, so nothing waits.
void BM_UpdateScreen(benchmark::State& state)
{
    if (!EnterMode("headless", static_cast<uint8_t>(state.range(0)))) {
        state.SkipWithError("no mode 13h");
        return;
    }
    RetraceSync = 0;
    for (auto _ : state) {
        UpdateScreen();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t{FRAME_BYTES});
    state.SetLabel(state.range(0) ? "8-byte words" : "4-byte words");
    LeaveMode();
}
BENCHMARK(BM_UpdateScreen)->Arg(0)->Arg(1);

// With the retrace wait on the virtual clock: the polls of port 3DAh and the
// headless pump they make come on top of the copy.
void BM_UpdateScreenAtTheRetrace(benchmark::State& state)
{
    if (!EnterMode("headless", 1)) {
        state.SkipWithError("no mode 13h");
        return;
    }
    for (auto _ : state) {
        UpdateScreen();
        benchmark::ClobberMemory();
    }
    LeaveMode();
}
BENCHMARK(BM_UpdateScreenAtTheRetrace);

// The SDL window's presentation of a changed frame: the pump that finds the
// change, converts it through the DAC and presents it.
void BM_SdlPresentChangedFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || !EnterMode("sdl", 1)) {
        state.SkipWithError("no display for the window (run under Xvfb)");
        LeaveMode();
        return;
    }
    RetraceSync = 0;
    PumpHost();
    uint8_t value = 0;
    for (auto _ : state) {
        Screen->pixels[0] = ++value;
        UpdateScreen();
        PumpHost();
    }
    LeaveMode();
}
BENCHMARK(BM_SdlPresentChangedFrame)->UseRealTime();

// The same frame shown again, as the editor at rest does at every retrace:
// the pump finds nothing new and presents nothing.
void BM_SdlPumpSameFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || !EnterMode("sdl", 1)) {
        state.SkipWithError("no display for the window (run under Xvfb)");
        LeaveMode();
        return;
    }
    RetraceSync = 0;
    UpdateScreen();
    PumpHost();
    for (auto _ : state) {
        UpdateScreen();
        PumpHost();
    }
    LeaveMode();
}
BENCHMARK(BM_SdlPumpSameFrame)->UseRealTime();

// The headless back end's presentation: the frame as a PNG file.
void BM_HeadlessPng(benchmark::State& state)
{
    if (!EnterMode("headless", 1)) {
        state.SkipWithError("no mode 13h");
        return;
    }
    RetraceSync = 0;
    UpdateScreen();
    std::string path = "/tmp/kelp-display-bench-" + std::to_string(getpid()) + ".png";
    for (auto _ : state)
        WriteDisplayPng(path.c_str());
    unlink(path.c_str());
    LeaveMode();
}
BENCHMARK(BM_HeadlessPng)->Unit(benchmark::kMillisecond);

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Clears, draws and shows a frame at every retrace for `seconds` in the
// window; `moving` moves a bar each frame, else every frame is the same.
// Prints the frames shown and the CPU use in percent of one core.
int MeasureCpuUse(double seconds, bool moving)
{
    if (!std::getenv("DISPLAY") || !EnterMode("sdl", 1)) {
        std::fprintf(stderr, "display_bench --cpu_use needs a display: run it under Xvfb\n");
        return 1;
    }
    // The window opens at the first wait point; that is start-up, not frames.
    PumpHost();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    double cpuStart = CpuSeconds();
    long frames = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        ClearScreen();
        FillRect(Screen, 0, 0, 320, 20, 15);
        FillRect(Screen, moving ? frames % 300 : 100, 40, 20, 140, 40);
        DrawLine(Screen, 0, 199, 319, 20, 14);
        UpdateScreen();
        ++frames;
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = CpuSeconds() - cpuStart;
    std::printf("%s frame: %ld frames in %.1f s (%.1f a second), CPU %.2f s = %.2f %% of one core\n",
                moving ? "moving" : "still", frames, wall, frames / wall, cpu, 100 * cpu / wall);
    LeaveMode();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cpu_use", 9) == 0) {
            double seconds = argv[i][9] == '=' ? std::atof(argv[i] + 10) : 10.0;
            int result = MeasureCpuUse(seconds, false);
            return result != 0 ? result : MeasureCpuUse(seconds, true);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
