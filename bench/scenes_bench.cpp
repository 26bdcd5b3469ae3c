// The scene renderer, the tile search and kelptiles scene.
//
//   BM_RenderScene   a full screen of every layer the state shows (mode 1:
//                    BG1-BG3 and the sprites), beside a memcpy of its 57344
//                    pixels: `x_memcpy`. Goal: within 20. On each vector
//                    path; everything a picture takes is in the figure.
//   BM_RenderBusyScene  the same registers over random memory: tiles,
//                    flips and palettes at random, and all 128 sprites in
//                    sight, to show what drawing with hardly a tile reused
//                    costs.
//   BM_FindTile      a tile of 2, 4 and 8 bits a pixel in an 8 MiB ROM that
//                    holds it only at its end, beside one memmem pass over
//                    the ROM for the same bytes: `x_memmem`. Goal: within 3.
//   BM_SceneProcess  the whole kelptiles scene process on a genuine state,
//                    from exec to exit. Goal: under 30 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/scenes/scene_readers.h"
#include "editor/scenes/renderer/scene_render.h"
#include "editor/scenes/tile_search.h"
#include "seconds_per_call.h"
#include "vector_path_runs.h"

namespace {

const std::string STATE = KELP_SOURCE_DIR "/tests/editor/scenes/fixtures/snes9x/m1_all_obj.000";
const std::string KELPTILES = KELP_BINARY_DIR "/kelptiles";
constexpr size_t SCREEN_PIXELS = size_t(SCENE_WIDTH) * SCENE_HEIGHT;
constexpr size_t ROM_SIZE = size_t(8) << 20;

std::unique_ptr<SceneState> GenuineScene()
{
    auto scene = std::make_unique<SceneState>();
    if (ReadSceneFile(STATE.c_str(), scene.get()) != SCENE_READ_OK)
        return nullptr;
    return scene;
}

// The copy the renderer is measured against, from and to 64-byte aligned.
struct ScreenCopy {
    std::vector<uint8_t> block = std::vector<uint8_t>(2 * SCREEN_PIXELS + 8192, 1);
    uint8_t* from = block.data() + (64 - reinterpret_cast<uintptr_t>(block.data()) % 64) % 64;
    uint8_t* to = from + SCREEN_PIXELS + 4096;

    void operator()()
    {
        std::memcpy(to, from, SCREEN_PIXELS);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
};

// The genuine scene's memory made random, its sprites all in sight.
void MakeBusy(SceneState* scene)
{
    std::mt19937 generator(11);
    for (uint8_t& byte : scene->vram)
        byte = static_cast<uint8_t>(generator());
    for (uint8_t& byte : scene->oam)
        byte = static_cast<uint8_t>(generator());
    for (int i = 0; i < 128; ++i)
        scene->oam[4 * i + 1] = static_cast<uint8_t>(generator() % 200);
}

// The scene drawn on the path of argument 0, beside a copy of its pixels.
void RenderAgainstCopy(benchmark::State& state, const SceneState& scene)
{
    const UsingVectorPath path(state, 0);
    auto picture = std::make_unique<ScenePicture>();
    auto render = [&] {
        RenderScene(scene, scene.tm, picture.get());
        benchmark::DoNotOptimize(picture.get());
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        render();
    state.SetLabel(path.Label());
    ScreenCopy copy;
    const std::chrono::milliseconds least(300);
    state.counters["x_memcpy"] = SecondsPerCall(render, 10, least) / SecondsPerCall(copy, 1000, least);
}

void BM_RenderScene(benchmark::State& state)
{
    const std::unique_ptr<SceneState> scene = GenuineScene();
    if (!scene) {
        state.SkipWithError("the genuine state is missing");
        return;
    }
    RenderAgainstCopy(state, *scene);
}
BENCHMARK(BM_RenderScene)->Apply([](benchmark::internal::Benchmark* b) { OnEveryVectorPath(b); })
    ->Unit(benchmark::kMicrosecond);

void BM_RenderBusyScene(benchmark::State& state)
{
    const std::unique_ptr<SceneState> scene = GenuineScene();
    if (!scene) {
        state.SkipWithError("the genuine state is missing");
        return;
    }
    MakeBusy(scene.get());
    RenderAgainstCopy(state, *scene);
}
BENCHMARK(BM_RenderBusyScene)->Apply([](benchmark::internal::Benchmark* b) { OnEveryVectorPath(b); })
    ->Unit(benchmark::kMicrosecond);

void BM_FindTile(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    // Random VRAM and ROM; the tile's bytes put at the ROM's end only.
    auto scene = std::make_unique<SceneState>();
    std::mt19937 generator(7);
    for (uint8_t& byte : scene->vram)
        byte = static_cast<uint8_t>(generator());
    std::vector<uint8_t> rom(ROM_SIZE);
    for (uint8_t& byte : rom)
        byte = static_cast<uint8_t>(generator());
    SceneTile tile{};
    tile.bitsPerPixel = bits;
    tile.vramWord = 0x1000;
    uint8_t bytes[64];
    const int count = SceneTileBytes(*scene, tile, bytes);
    std::memcpy(rom.data() + rom.size() - 4096, bytes, size_t(count));
    auto search = std::make_unique<TileSearch>();
    auto find = [&] {
        FindSceneTile(*scene, tile, rom.data(), rom.size(), search.get());
        benchmark::DoNotOptimize(search.get());
    };
    auto pass = [&] {
        const void* match = memmem(rom.data(), rom.size(), bytes, size_t(count));
        benchmark::DoNotOptimize(match);
    };
    for (auto _ : state)
        find();
    if (search->found != 1)
        state.SkipWithError("the tile was not found once");
    state.SetLabel(std::to_string(bits) + " bits a pixel");
    const std::chrono::milliseconds least(300);
    state.counters["x_memmem"] = SecondsPerCall(find, 1, least) / SecondsPerCall(pass, 1, least);
}
BENCHMARK(BM_FindTile)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SceneProcess(benchmark::State& state)
{
    const std::string out = "/tmp/kelp-bench-scene.png";
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(KELPTILES.c_str(), "kelptiles", "scene", STATE.c_str(), out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelptiles scene did not end with status 0");
            break;
        }
    }
    std::remove(out.c_str());
}
BENCHMARK(BM_SceneProcess)->Unit(benchmark::kMillisecond);

}  // namespace
