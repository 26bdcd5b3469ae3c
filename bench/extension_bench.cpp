// Extension code in the guest: the "SNES 4BPP" test extension (the built-in
// 4BPP decoding written in C for the guest, built by the i686 compiler and
// plinker when the benchmark starts) drawing a full page beside the built-in
// 4BPP draw of the same page, in the same run; and one empty handler called
// through its thunk.
// Goals: the guest draw within 10 times the built-in one (`x_builtin`), an
// empty call under 5 microseconds.
#include <benchmark/benchmark.h>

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

namespace {

constexpr int EXTENSION_SLOT = 6;
constexpr int BUILTIN_4BPP = 3;
constexpr size_t PAGE_BYTES = 16 * 20 * 32;

const std::filesystem::path SOURCE_DIR = std::filesystem::path(__FILE__).parent_path().parent_path();

// Builds the test extension into the temporary folder; its path, or empty.
std::string BuildExtension()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelp-extension-bench";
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
// the test extension loaded into slot 6.
struct Loaded {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(SCRATCH_BUFFER_SIZE);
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
        const std::string path = BuildExtension();
        ExtensionImages[0] = path.empty() ? nullptr : LoadExtension(path.c_str(), EXTENSION_SLOT);
        ready = ExtensionImages[0] != nullptr;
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
    benchmark::DoNotOptimize(Extension().pixels.data());
    benchmark::ClobberMemory();
}

void BM_BuiltinDraw4bpp(benchmark::State& state)
{
    Extension();
    for (auto _ : state)
        DrawWith(BUILTIN_4BPP);
}
BENCHMARK(BM_BuiltinDraw4bpp);

void BM_GuestDraw4bpp(benchmark::State& state)
{
    if (!Extension().ready) {
        state.SkipWithError("the test extension did not build or load");
        return;
    }
    for (auto _ : state)
        DrawWith(EXTENSION_SLOT);
    state.counters["x_builtin"] =
        SecondsPerCall([] { DrawWith(EXTENSION_SLOT); }, 100) / SecondsPerCall([] { DrawWith(BUILTIN_4BPP); }, 100);
}
BENCHMARK(BM_GuestDraw4bpp);

// The test extension's key handler returns at once: all that is timed is the
// thunk, the engine's entry and exit and the guest's call and return.
void BM_EmptyHandlerCall(benchmark::State& state)
{
    if (!Extension().ready) {
        state.SkipWithError("the test extension did not build or load");
        return;
    }
    void (*handler)() = FormatTable[EXTENSION_SLOT].keyHandlers[0];
    for (auto _ : state)
        handler();
    state.counters["us_per_call"] = SecondsPerCall(handler, 100) * 1e6;
}
BENCHMARK(BM_EmptyHandlerCall);

}  // namespace
