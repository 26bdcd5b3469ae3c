// The main loop's cost. A whole frame of the headless main view on the demo
// ROM in 8BPP with the edit grid full (clear, draw, status lines and grids,
// pointer, UpdateScreen and the keyboard step), on each vector path the
// processor runs, beside the copy of one 64000-byte screen in the same run:
// `x_copy` is the frame's time as a multiple of the copy's, and the goal,
// on the chosen path, is within 10.
// Start-up to the first frame, in the process and as a whole headless run
// of kelp. And kelp's CPU use with its window open and idle for 10 seconds
// under Xvfb (goal: under 3 percent of one core).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editor/view/editor_frame.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "headless_editor.h"
#include "seconds_per_call.h"
#include "tests/support/xvfb_session.h"
#include "vector_path_runs.h"

namespace {

const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";
const std::string KELP = KELP_BINARY_DIR "/kelp";
constexpr int SCREEN_BYTES = 320 * 200;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The demo ROM, or empty after saying so.
std::vector<uint8_t> DemoRom(benchmark::State& state)
{
    std::vector<uint8_t> rom = ReadBytes(DEMO_ROM);
    if (rom.empty())
        state.SkipWithError("no demo ROM: build the demo_rom target");
    return rom;
}

// One screen's worth of bytes copied: the yardstick.
struct ScreenCopy {
    std::vector<uint8_t> from = std::vector<uint8_t>(SCREEN_BYTES, 0x5A);
    std::vector<uint8_t> to = std::vector<uint8_t>(SCREEN_BYTES);

    void operator()()
    {
        std::memcpy(to.data(), from.data(), SCREEN_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        from[0] = static_cast<uint8_t>(from[0] + 1);
    }
};

void BM_MainViewFrame8bpp(benchmark::State& state)
{
    const UsingVectorPath path(state, 0);
    const std::vector<uint8_t> rom = DemoRom(state);
    if (rom.empty())
        return;
    LoadEditor(rom);
    if (StartEditorScreen() != 0) {
        state.SkipWithError("no screen");
        return;
    }
    CurrentFormat = 4;
    RomOffset = 0x10000;  // the demo's 256-colour picture
    for (int i = 0; i < EDIT_TILE_SIZE; ++i)
        EditTile[i] = static_cast<uint8_t>(i * 7);
    auto frame = [] { benchmark::DoNotOptimize(EditorFrame()); };
    for (auto _ : state)
        frame();
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const std::chrono::milliseconds least(200);
    state.counters["x_copy"] = SecondsPerCall(frame, 100, least) / SecondsPerCall(ScreenCopy{}, 100, least);
    state.SetLabel(path.Label());
    StopEditor();
}
BENCHMARK(BM_MainViewFrame8bpp)->Apply([](benchmark::internal::Benchmark* b) { OnEveryVectorPath(b); });

void BM_ScreenCopy64000(benchmark::State& state)
{
    ScreenCopy copy;
    for (auto _ : state)
        copy();
    state.counters["copies_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenCopy64000);

// Steps 10-15 of the start-up (keyboard, mode, mouse, extensions, palette,
// desktop) and the first frame, in the process, the ROM already loaded.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const std::vector<uint8_t> rom = DemoRom(state);
    if (rom.empty())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        LoadEditor(rom);
        state.ResumeTiming();
        if (StartEditorScreen() != 0) {
            state.SkipWithError("no screen");
            return;
        }
        EditorFrame();
        state.PauseTiming();
        StopEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// A whole run of the kelp program on the demo ROM, headless, from exec to
// exit: loading, start-up, three frames, Esc, shutdown and banner.
void BM_KelpRunToEsc(benchmark::State& state)
{
    const std::string script = "/tmp/kelp-bench-esc.txt";
    std::ofstream(script) << "wait 1\nkey Esc\n";
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("KELP_VIDEO", "headless", 1);
            setenv("KELP_INPUT", script.c_str(), 1);
            execl(KELP.c_str(), "kelp", DEMO_ROM.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelp did not end with status 0");
            break;
        }
    }
    std::remove(script.c_str());
}
BENCHMARK(BM_KelpRunToEsc)->Unit(benchmark::kMillisecond);

// User and system time of a process so far, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses.
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    // utime and stime are fields 14 and 15 of the line, 12 and 13 here.
    if (fields.size() < 13)
        return -1;
    return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

// kelp with its window open on the demo ROM and left alone for 10 seconds.
void BM_IdleWindowCpu(benchmark::State& state)
{
    using namespace xvfb_session;
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) {
            state.SkipWithError("Xvfb and xdotool are needed");
            return;
        }
    for (auto _ : state) {
        Xvfb xvfb;
        std::string why;
        if (!xvfb.Start("640x480x24", &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        const std::string rom = "/tmp/kelp-bench-demo.smc";
        std::filesystem::copy_file(DEMO_ROM, rom, std::filesystem::copy_options::overwrite_existing);
        Child kelp;
        if (!kelp.Start(KELP, {"kelp", rom}, {"KELP_VIDEO=sdl", "DISPLAY=" + xvfb.Display()})) {
            state.SkipWithError("kelp did not start");
            return;
        }
        std::string window;
        for (int i = 0; i < 200 && window.empty(); ++i) {
            window = xvfb.Run("xdotool search --onlyvisible --name '^Kelp - '");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = CpuSeconds(kelp.Pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double used = CpuSeconds(kelp.Pid()) - before;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_percent_of_one_core"] = 100.0 * used / elapsed;
        state.counters["window_found"] = window.empty() ? 0 : 1;
        kelp.Stop();
        std::filesystem::remove(rom);
    }
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
