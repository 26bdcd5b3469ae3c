// Maps: kelp's map view and kelptiles' convert and map import.
//
//   BM_MapViewFrame   a whole frame of the headless map view (a 64 x 64 map
//                     of 1024 random 4BPP tiles, and the 64 x 32 map of a
//                     scene ROM's 16 tiles; the edit grid full), beside a
//                     whole frame of the tile view on the same tiles in the
//                     same run: `x_tile_view`. Goal: within 2.
//   BM_ConvertPicture kelptiles convert of a 256 x 224 RGB picture (896
//                     cells of 200 patterns, flipped, in 8 rows' colours) to
//                     three files, the whole program run in this process.
//                     Goal: under 50 ms.
//   BM_MapImport      kelptiles map import of a 64 x 64 map's picture with
//                     one cell edited, the whole program run in this process,
//                     the ROM written as Save writes it. Goal: under 100 ms.
//
// The files live in the system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/scenes/map_view.h"
#include "editor/view/editor_frame.h"
#include "kelptiles/tiles_program.h"
#include "headless_editor.h"
#include "seconds_per_call.h"
#include "tests/platform/host/png_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A ROM with a 64 x 64 map at 0 naming all 1024 tiles at 2000, in every
// row and flip, the tiles of random colours.
constexpr size_t MAP_AT = 0, TILES_AT = 0x2000, ROM_BYTES = 0x20000;

Bytes MapRom()
{
    std::mt19937 generator(5);
    Bytes rom(ROM_BYTES);
    for (uint8_t& byte : rom)
        byte = uint8_t(generator());
    for (size_t entry = 0; entry < 64 * 64; ++entry) {
        const unsigned word = unsigned(generator()) & 0xDFFF;  // priority 0
        rom[MAP_AT + 2 * entry] = uint8_t(word);
        rom[MAP_AT + 2 * entry + 1] = uint8_t(word >> 8);
    }
    return rom;
}

std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("kelp-bench-maps-" + name)).string();
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// kelptiles in this process. What it says on standard output, which the
// benchmark's own report is written to, goes nowhere.
int RunTiles(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
    const int status = RunKelptiles(int(arguments.size()), argv.data());
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return status;
}

// The editor as kelp's start-up leaves it, headless, frames as fast as
// they come, on `rom`: 4BPP tiles from TILES_AT, the edit grid full.
void StartEditor(const Bytes& rom)
{
    LoadEditor(rom);
    StartEditorScreen();
    CurrentFormat = 3;
    RomOffset = int32_t(TILES_AT);
    for (int i = 0; i < EDIT_TILE_SIZE; ++i)
        EditTile[i] = static_cast<uint8_t>(i * 7);
}

// The shared scene ROM of one background in every palette row and flip:
// its 64 x 32 map at 800, its 16 tiles at 2800.
const std::string SCENE_ROM = KELP_SOURCE_DIR "/tests/editor/scenes/fixtures/roms/m1_bg1.sfc";

Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// range(0): 0 the random map of all 1024 tiles, 1 the scene ROM's.
void BM_MapViewFrame(benchmark::State& state)
{
    const bool scene = state.range(0) == 1;
    const Bytes rom = scene ? ReadFile(SCENE_ROM) : MapRom();
    if (rom.empty()) {
        state.SkipWithError("the scene ROM is missing");
        return;
    }
    const size_t mapAt = scene ? 0x800 : MAP_AT, tilesAt = scene ? 0x2800 : TILES_AT;
    StartEditor(rom);
    RomOffset = int32_t(tilesAt);
    MapView view;
    view.slot = 3;
    view.map = RomMap{.rom = RomData, .romSize = RomSize, .mapAt = int32_t(mapAt), .tilesAt = int32_t(tilesAt),
                      .bitsPerPixel = 4, .wide = true, .tall = !scene, .bigTiles = false};
    view.left = view.top = 10;
    state.SetLabel(scene ? "the scene ROM's map" : "a map of 1024 random tiles");
    auto mapFrame = [&] { benchmark::DoNotOptimize(MapViewFrame(view)); };
    auto tileFrame = [&] { benchmark::DoNotOptimize(EditorFrame()); };
    for (auto _ : state)
        mapFrame();
    const std::chrono::milliseconds least(300);
    state.counters["x_tile_view"] = SecondsPerCall(mapFrame, 10, least) / SecondsPerCall(tileFrame, 10, least);
    StopEditor();
}
BENCHMARK(BM_MapViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 256 x 224 picture of cells, each one of 200 patterns of 15 colours of
// one of 8 rows, flipped at random.
TestPicture ConvertiblePicture()
{
    std::mt19937 generator(9);
    std::vector<Bytes> patterns(200, Bytes(64));
    for (Bytes& pattern : patterns)
        for (uint8_t& pixel : pattern)
            pixel = uint8_t(generator() % 16);
    TestPicture picture;
    picture.width = 256;
    picture.height = 224;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    picture.samples.resize(256 * 224 * 3);
    for (int cy = 0; cy < 28; ++cy)
        for (int cx = 0; cx < 32; ++cx) {
            const unsigned choice = unsigned(generator());
            const Bytes& pattern = patterns[choice % patterns.size()];
            const int row = int(choice / 256 % 8);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int sx = choice & 0x10000 ? 7 - x : x, sy = choice & 0x20000 ? 7 - y : y;
                    const int color = pattern[size_t(sy * 8 + sx)];
                    uint8_t* rgb = &picture.samples[(size_t(cy * 8 + y) * 256 + size_t(cx * 8 + x)) * 3];
                    rgb[0] = uint8_t(color ? 8 * (row * 4 + 1) : 0);
                    rgb[1] = uint8_t(color * 16);
                    rgb[2] = uint8_t(color ? 255 - 8 * row : 0);
                }
        }
    return picture;
}

void BM_ConvertPicture(benchmark::State& state)
{
    const std::string picture = TempFile("picture.png");
    if (!WriteTestPng(picture, ConvertiblePicture())) {
        state.SkipWithError("the picture was not written");
        return;
    }
    const std::vector<std::string> arguments = {"kelptiles", "convert", picture, "--format", "4BPP",
                                                "--tiles", TempFile("tiles.bin"), "--map", TempFile("map.bin"),
                                                "--palette", TempFile("colors.cg"), "--transparent", "000000"};
    for (auto _ : state)
        if (RunTiles(arguments) != 0) {
            state.SkipWithError("convert refused the picture");
            break;
        }
    for (const char* name : {"picture.png", "tiles.bin", "map.bin", "colors.cg"})
        std::filesystem::remove(TempFile(name));
}
BENCHMARK(BM_ConvertPicture)->Unit(benchmark::kMillisecond);

void BM_MapImport(benchmark::State& state)
{
    const Bytes rom = MapRom();
    const std::string romPath = TempFile("game.sfc"), png = TempFile("map.png");
    WriteFile(romPath, rom);
    const std::vector<std::string> common = {"--map", "0", "--tiles", "2000", "--format", "4BPP", "--size", "64x64"};
    std::vector<std::string> exportLine = {"kelptiles", "map", "export", romPath, png};
    exportLine.insert(exportLine.end(), common.begin(), common.end());
    PngFile exported;
    if (RunTiles(exportLine) != 0 || !ReadPngFile(png.c_str(), &exported)) {
        state.SkipWithError("the map was not exported");
        return;
    }
    // One pixel of the first cell, moved to another colour of its row.
    TestPicture edited;
    edited.width = int(exported.width);
    edited.height = int(exported.height);
    edited.samples = exported.bytes;
    edited.palette = exported.palette;
    const unsigned row = rom[MAP_AT + 1] >> 2 & 7;
    edited.samples[0] = uint8_t(16 * row + (edited.samples[0] % 15) + 1);
    WriteTestPng(png, edited);
    std::vector<std::string> importLine = {"kelptiles", "map", "import", romPath, png};
    importLine.insert(importLine.end(), common.begin(), common.end());
    for (auto _ : state) {
        state.PauseTiming();
        WriteFile(romPath, rom);
        state.ResumeTiming();
        if (RunTiles(importLine) != 0) {
            state.SkipWithError("import refused the picture");
            break;
        }
    }
    std::filesystem::remove(romPath);
    std::filesystem::remove(png);
}
BENCHMARK(BM_MapImport)->Unit(benchmark::kMillisecond);

}  // namespace
