// Extension code in its guest host: the "SNES 4BPP" test extension (the
// built-in 4BPP decoding written in C for the guest, built by the i686
// compiler and plinker when the benchmark starts), loaded twice, once into
// a native host (slot 6) and once into an emulated one (slot 7):
// - a full page drawn, the whole round trip, beside the built-in 4BPP draw
//   of the same page in the same run (`x_builtin`);
// - the guest's own time for a page (a hundred drawn in one call), beside
//   the same C source compiled for the host and run natively (`x_native_c`);
// - one empty handler called through its thunk (`us_per_call`).
// Goals, native engine: the round trip within 5 times the built-in draw,
// the guest's own time within 1.5 times the native C, an empty call under
// 2 microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/image.h"
#include "platform/memory.h"
#include "seconds_per_call.h"

extern "C" {
void NativeGuestStart(unsigned char* rom, unsigned char* screen, int* romOffset);
void NativeGuestDraw(void);
}

namespace {

constexpr int NATIVE_SLOT = 6;
constexpr int EMULATED_SLOT = 7;
constexpr int BUILTIN_4BPP = 3;
constexpr size_t PAGE_BYTES = 16 * 20 * 32;
constexpr int HUNDRED_PAGES = 1;  // the test extension's key handler

const std::filesystem::path SOURCE_DIR = std::filesystem::path(__FILE__).parent_path().parent_path();

// Builds the test extension into the temporary folder; its path, or empty.
std::string BuildExtension()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelp-extension-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string object = (folder / "snes4bpp.o").string();
    const std::string extension = (folder / "snes4bpp.ext").string();
    const std::string compile = "i686-w64-mingw32-gcc -O2 -ffreestanding -fno-asynchronous-unwind-tables -I'" +
                                (SOURCE_DIR / "sdk").string() + "' -c '" +
                                (SOURCE_DIR / "tests/editor/extensions/guests/snes4bpp.c").string() + "' -o '" +
                                object + "'";
    const std::string link = std::string("'") + KELP_BINARY_DIR "/plinker' '" + extension + "' '" + object + "'";
    if (std::system(compile.c_str()) != 0 || std::system(link.c_str()) != 0)
        return {};
    return extension;
}

// The editor's globals for a full page of 8 x 8 tiles over random ROM bytes,
// the test extension loaded into both slots, each with its engine.
struct Loaded {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(SCRATCH_BUFFER_SIZE);
    std::vector<uint8_t> nativePixels = std::vector<uint8_t>(SCRATCH_BUFFER_SIZE);
    int nativeOffset = 0;
    Image screen{};
    bool ready = false;

    Loaded()
    {
        std::mt19937 generator(42);
        RomSize = static_cast<int32_t>(PAGE_BYTES + 64);
        RomData = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(RomSize)));
        for (int32_t i = 0; i < RomSize; ++i)
            RomData[i] = static_cast<uint8_t>(generator());
        ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
        screen.width = CANVAS_STRIDE;
        screen.height = CANVAS_HEIGHT;
        screen.depth = 8;
        screen.pixels = pixels.data();
        screen.flags = IMAGE_FOREIGN_PIXELS;
        Screen = &screen;
        RomOffset = 0;
        TileHeight = 8;
        TileColumns = 16;
        TileRows = 20;
        GuestHostProgram = KELP_BINARY_DIR "/kelp-guest";
        const std::string path = BuildExtension();
        setenv("KELP_GUEST_ENGINE", "native", 1);
        ExtensionImages[0] = path.empty() ? nullptr : LoadExtension(path.c_str(), NATIVE_SLOT);
        setenv("KELP_GUEST_ENGINE", "emulated", 1);
        ExtensionImages[1] = path.empty() ? nullptr : LoadExtension(path.c_str(), EMULATED_SLOT);
        unsetenv("KELP_GUEST_ENGINE");
        ready = ExtensionImages[0] && ExtensionImages[1];
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
        // The same page, the same ROM: RomData lies in the guests' memory now.
        NativeGuestStart(RomData, nativePixels.data(), &nativeOffset);
    }
    ~Loaded()
    {
        FreeExtensions();
        FreeMemory(RomData);
        FreeMemory(ScratchBuffer);
        RomData = nullptr;
        ScratchBuffer = nullptr;
        RomSize = 0;
        Screen = nullptr;
    }
};

Loaded& Extension()
{
    static Loaded loaded;
    return loaded;
}

void DrawWith(int slot)
{
    CurrentFormat = slot;
    FormatTable[slot].draw();
    benchmark::DoNotOptimize(Screen->pixels);
    benchmark::ClobberMemory();
}

void NativeDraw()
{
    NativeGuestDraw();
    benchmark::DoNotOptimize(Extension().nativePixels.data());
    benchmark::ClobberMemory();
}

bool Ready(benchmark::State& state)
{
    if (!Extension().ready)
        state.SkipWithError("the test extension did not build or load");
    return Extension().ready;
}

void BM_BuiltinDraw4bpp(benchmark::State& state)
{
    Extension();
    for (auto _ : state)
        DrawWith(BUILTIN_4BPP);
}
BENCHMARK(BM_BuiltinDraw4bpp);

void BM_NativeCompiledDraw4bpp(benchmark::State& state)
{
    Extension();
    for (auto _ : state)
        NativeDraw();
}
BENCHMARK(BM_NativeCompiledDraw4bpp);

// The round trip: kelp's thunk, the call through the control page, the
// guest's draw, the reply and the texts read back.
void BM_GuestDraw4bpp(benchmark::State& state)
{
    const int slot = static_cast<int>(state.range(0));
    if (!Ready(state))
        return;
    for (auto _ : state)
        DrawWith(slot);
    state.counters["x_builtin"] =
        SecondsPerCall([slot] { DrawWith(slot); }, 100) / SecondsPerCall([] { DrawWith(BUILTIN_4BPP); }, 100);
}
BENCHMARK(BM_GuestDraw4bpp)->ArgName("slot")->Arg(NATIVE_SLOT)->Arg(EMULATED_SLOT);

// The guest's own time for a page: a hundred pages in one call, so that
// the round trip counts for a hundredth.
void BM_GuestDrawInsideItsHost(benchmark::State& state)
{
    const int slot = static_cast<int>(state.range(0));
    if (!Ready(state))
        return;
    void (*hundred)() = FormatTable[slot].keyHandlers[HUNDRED_PAGES];
    for (auto _ : state)
        hundred();
    state.counters["us_per_page"] = SecondsPerCall(hundred, 1) / 100 * 1e6;
    state.counters["x_native_c"] = SecondsPerCall(hundred, 1) / 100 / SecondsPerCall(NativeDraw, 100);
}
BENCHMARK(BM_GuestDrawInsideItsHost)->ArgName("slot")->Arg(NATIVE_SLOT)->Arg(EMULATED_SLOT);

// The test extension's first key handler returns at once: all that is
// timed is the thunk, the call's way to the host and back and the guest's
// call and return.
void BM_EmptyHandlerCall(benchmark::State& state)
{
    const int slot = static_cast<int>(state.range(0));
    if (!Ready(state))
        return;
    void (*handler)() = FormatTable[slot].keyHandlers[0];
    for (auto _ : state)
        handler();
    state.counters["us_per_call"] = SecondsPerCall(handler, 100) * 1e6;
}
BENCHMARK(BM_EmptyHandlerCall)->ArgName("slot")->Arg(NATIVE_SLOT)->Arg(EMULATED_SLOT);

}  // namespace
