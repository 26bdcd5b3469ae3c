// The screen draws of the wider vector paths give the portable draw's
// picture pixel for pixel, with the same layer at each pixel: on every
// genuine scene, layer by layer, and on scenes of random memory whose every
// register the renderer reads is set at random. A background's band (the
// 32-byte path's line of tiles) holds what the row routine draws, from a
// VRAM and from a map and tiles that run past the end of a ROM, its
// colours alone at 2 and 4 bits a pixel; so does a background drawn by
// itself, as the map view draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/scenes/renderer/scene_planes.h"
#include "editor/scenes/renderer/scene_render.h"
#include "editor/scenes/scene_fixtures.h"
#include "editor/scenes/scene_readers.h"
#include "platform/vector_paths.h"

namespace {

// The vector paths this machine runs besides the portable one.
std::vector<VectorPath> WiderPathsHere()
{
    std::vector<VectorPath> paths;
    for (int path = VECTOR_PATH_PORTABLE + 1; path < VECTOR_PATHS; ++path)
        if (ProcessorRunsVectorPath(static_cast<VectorPath>(path)))
            paths.push_back(static_cast<VectorPath>(path));
    return paths;
}

class ScenePathsTest : public ::testing::Test {
protected:
    void TearDown() override { UseVectorPath(saved_); }

    std::unique_ptr<ScenePicture> RenderedOn(VectorPath path, const SceneState& scene, unsigned layers)
    {
        EXPECT_TRUE(UseVectorPath(path));
        auto picture = std::make_unique<ScenePicture>();
        // What the draw does not write shows as a difference.
        std::memset(picture.get(), 0xA5, sizeof *picture);
        EXPECT_EQ(RenderScene(scene, layers, picture.get()), SCENE_RENDERED);
        return picture;
    }

    // Each wider path's picture of the scene against the portable one's.
    void ExpectEveryPathAlike(const SceneState& scene, unsigned layers, const std::string& what)
    {
        const auto portable = RenderedOn(VECTOR_PATH_PORTABLE, scene, layers);
        for (VectorPath path : WiderPathsHere()) {
            const auto picture = RenderedOn(path, scene, layers);
            for (int y = 0; y < SCENE_HEIGHT; ++y)
                for (int x = 0; x < SCENE_WIDTH; ++x)
                    if (picture->colors[y][x] != portable->colors[y][x] ||
                        SceneLayerAt(*picture, x, y) != SceneLayerAt(*portable, x, y) ||
                        picture->depths[y][x] != portable->depths[y][x]) {
                        ADD_FAILURE() << VECTOR_PATH_NAMES[path] << ", " << what << ", layers " << layers
                                      << ": pixel (" << x << ", " << y << ") is colour "
                                      << int(picture->colors[y][x]) << " of "
                                      << SceneLayerName(SceneLayerAt(*picture, x, y)) << ", expected "
                                      << int(portable->colors[y][x]) << " of "
                                      << SceneLayerName(SceneLayerAt(*portable, x, y));
                        return;
                    }
        }
    }

private:
    VectorPath saved_ = VectorPathInUse();
};

TEST_F(ScenePathsTest, GenuineScenesAreAlikeOnEveryPathLayerByLayer)
{
    if (WiderPathsHere().empty())
        GTEST_SKIP() << "this machine runs only the portable path";
    auto scene = std::make_unique<SceneState>();
    for (const std::string& name : SCENE_NAMES)
        for (const SceneShot& shot : SceneShots(name)) {
            ASSERT_EQ(ReadSceneFile(shot.state.c_str(), scene.get()), SCENE_READ_OK) << shot.state;
            for (int layer = SCENE_BG1; layer <= SCENE_OBJ; ++layer)
                ExpectEveryPathAlike(*scene, SceneLayerBit(layer), shot.state);
            ExpectEveryPathAlike(*scene, SCENE_ALL_LAYERS, shot.state);
        }
}

// Random memories and registers in each mode drawn: every map size, tile
// size and scroll, BG3's priority, the sprites' sizes and tables, mode 7's
// matrix and rules, and any set of layers.
TEST_F(ScenePathsTest, RandomScenesAreAlikeOnEveryPath)
{
    if (WiderPathsHere().empty())
        GTEST_SKIP() << "this machine runs only the portable path";
    std::mt19937 random(24);
    const auto byte = [&] { return static_cast<uint8_t>(random()); };
    auto scene = std::make_unique<SceneState>();
    for (int round = 0; round < 160; ++round) {
        for (uint8_t& b : scene->vram)
            b = byte();
        for (uint8_t& b : scene->oam)
            b = byte();
        // Most sprites parked out of sight, as games keep them, the rest anywhere.
        for (int i = 0; i < SCENE_OBJECTS; ++i)
            if (random() % 4 != 0)
                scene->oam[4 * i + 1] = 224 + byte() % 16;
        const int modes[] = {0, 1, 3, 7};
        scene->inidisp = 0x0F;
        scene->bgmode = static_cast<uint8_t>((byte() & 0xF8) | modes[round % 4]);
        scene->obsel = byte();
        for (uint8_t& sc : scene->bgsc)
            sc = byte();
        for (uint8_t& nba : scene->bgnba)
            nba = byte();
        for (int layer = 0; layer < 4; ++layer) {
            scene->bghofs[layer] = static_cast<uint16_t>(random() & 0x3FF);
            scene->bgvofs[layer] = static_cast<uint16_t>(random() & 0x3FF);
        }
        scene->m7sel = byte();
        for (int16_t* m : {&scene->m7a, &scene->m7b, &scene->m7c, &scene->m7d})
            *m = static_cast<int16_t>(random() % 0x400 - 0x200);
        for (int16_t* m : {&scene->m7x, &scene->m7y, &scene->m7hofs, &scene->m7vofs})
            *m = Signed13(static_cast<uint16_t>(random()));
        const unsigned layers = round % 8 == 0 ? SCENE_ALL_LAYERS : byte() & SCENE_ALL_LAYERS;
        ExpectEveryPathAlike(*scene, layers, "random scene " + std::to_string(round));
    }
}

// A VRAM and a small ROM of random bytes, for backgrounds to read from
// either.
struct RandomMemories {
    std::vector<uint8_t> vram = std::vector<uint8_t>(SCENE_VRAM_SIZE), rom = std::vector<uint8_t>(0x3800);

    explicit RandomMemories(unsigned seed)
    {
        std::mt19937 random(seed);
        for (std::vector<uint8_t>* memory : {&vram, &rom})
            for (uint8_t& b : *memory)
                b = static_cast<uint8_t>(random());
    }
    SceneMemory Vram() const { return {vram.data(), SCENE_VRAM_SIZE, true}; }
    SceneMemory Rom() const { return {rom.data(), uint32_t(rom.size()), false}; }
};

#if KELP_X86_VECTORS

// The key the row routine gives a band's pixel: from its colour and depth,
// or from its colour alone at 2 and 4 bits a pixel.
uint16_t BandKey(const BackgroundBand& band, const BackgroundSetup& setup, const uint8_t depth[2], int row, int x)
{
    const uint8_t color = band.colors[row][x];
    if (!BandColorsAlone(setup))
        return band.depths[row][x] == PLANE_CLEAR ? SCENE_CLEAR
                                                  : static_cast<uint16_t>(band.depths[row][x] << 8 | color);
    if ((color & BandIndexBits(setup.bitsPerPixel)) == 0)
        return SCENE_CLEAR;
    const bool high = (color & BAND_HIGH_PRIORITY) != 0;
    return static_cast<uint16_t>(depth[high] << 8 | (color & ~BAND_HIGH_PRIORITY));
}

// A 64 x 64 map and its tiles in a VRAM (the whole scrolled a long way,
// the tiles' base past its end) and running past the end of a ROM (its last
// screen and most tiles out of it), in each depth and tile size.
TEST(BackgroundBandTest, BandHoldsTheRowRoutinesKeysFromAnyMemory)
{
    if (!ProcessorRunsVectorPath(VECTOR_PATH_AVX2))
        GTEST_SKIP() << "this processor has no AVX2";
    const RandomMemories memories(26);
    struct Case {
        SceneMemory memory;
        uint64_t mapAt, tilesAt;
    };
    const Case cases[] = {
        {memories.Vram(), 0xE000, 0x1E000},
        {memories.Rom(), 0x2000, 0x1000},
    };
    // Colour bases of 0 and 32: a band of 4 bits a pixel of colours alone
    // (the scenes') and with its depths (whose colours reach past 127).
    for (const Case& c : cases)
        for (int bits : {2, 4, 8})
            for (bool big : {false, true})
                for (int colorBase : {0, 32}) {
                    const BackgroundSetup setup = {
                        .map = c.memory,
                        .tiles = c.memory,
                        .mapAt = c.mapAt,
                        .tilesAt = c.tilesAt,
                        .bitsPerPixel = bits,
                        .bigTiles = big,
                        .wide = true,
                        .tall = true,
                        .hofs = 0x1F3,
                        .vofs = 0x2E5,
                        .colorBase = colorBase,
                    };
                    const uint8_t depth[2] = {7, 2};
                    auto band = std::make_unique<BackgroundBand>();
                    for (int row = 0; row < SCENE_HEIGHT; row += 3) {
                        SCOPED_TRACE(std::string(c.memory.wraps ? "VRAM, " : "ROM, ") + std::to_string(bits) +
                                     " bits, big " + std::to_string(big) + ", base " + std::to_string(colorBase) +
                                     ", row " + std::to_string(row));
                        SceneRow keys;
                        DrawBackgroundRow(setup, row, depth, keys.Pixels());
                        const uint32_t y = BackgroundLineAt(setup, uint32_t(row) + 1 + setup.vofs).y;
                        DrawBandAvx2(setup, y, depth, band.get());
                        const int fine = int(setup.hofs & 7);
                        for (int x = 0; x < SCENE_WIDTH; ++x)
                            ASSERT_EQ(BandKey(*band, setup, depth, int(y & 7), fine + x), keys.Pixels()[x])
                                << "pixel " << x;
                    }
                }
}

#endif

// A background drawn alone (the map view's tile area, kelptiles map export)
// gives the portable path's colours on every wider one: in each depth and
// tile size, its map and tiles from a VRAM and running past a ROM's end,
// scrolls across the map, runs of rows that start and end inside lines
// of tiles, and nothing written past the width.
TEST_F(ScenePathsTest, BackgroundColoursAreAlikeOnEveryPath)
{
    if (WiderPathsHere().empty())
        GTEST_SKIP() << "this machine runs only the portable path";
    const RandomMemories memories(27);
    struct Case {
        SceneMemory memory;
        uint64_t mapAt, tilesAt;
        int width;
    };
    const Case cases[] = {
        {memories.Vram(), 0xE000, 0x1E000, SCENE_WIDTH},
        {memories.Rom(), 0x2000, 0x1000, 128},
        {memories.Rom(), 0x11, 0x203, 8},
    };
    constexpr ptrdiff_t PITCH = 320;
    constexpr int ROWS = 37;
    const auto drawnOn = [&](VectorPath path, const BackgroundSetup& setup, int row, int width) {
        EXPECT_TRUE(UseVectorPath(path));
        std::vector<uint8_t> colors(PITCH * ROWS, 0xA5);
        DrawBackgroundColors(setup, row, ROWS, colors.data(), PITCH, width);
        return colors;
    };
    for (const Case& c : cases)
        for (int bits : {2, 4, 8})
            for (bool big : {false, true})
                for (uint32_t hofs : {0u, 8u, 0x1F0u}) {
                    const BackgroundSetup setup = {
                        .map = c.memory,
                        .tiles = c.memory,
                        .mapAt = c.mapAt,
                        .tilesAt = c.tilesAt,
                        .bitsPerPixel = bits,
                        .bigTiles = big,
                        .wide = true,
                        .tall = big,
                        .hofs = hofs,
                        .vofs = 0x2E5,
                        .colorBase = bits == 8 ? 0 : 32,  // as mode 0 adds; 8 bits take none
                    };
                    for (int row : {0, 3, 10}) {
                        const std::vector<uint8_t> portable = drawnOn(VECTOR_PATH_PORTABLE, setup, row, c.width);
                        for (VectorPath path : WiderPathsHere())
                            ASSERT_EQ(drawnOn(path, setup, row, c.width), portable)
                                << VECTOR_PATH_NAMES[path] << ", " << (c.memory.wraps ? "VRAM, " : "ROM, ") << bits
                                << " bits, big " << big << ", HOFS " << hofs << ", row " << row;
                    }
                }
}

}  // namespace
