// The renderer's units on scenes made here, for what the genuine scenes do
// not show: maps of four screens, mode 0's colour bases, 16 x 16 tiles'
// quarters, mode 7's rules outside its plane, the sprites' rectangular
// sizes and wrapping rows, and the modes not drawn. Each expectation is
// worked out from the hardware's rules, not from the renderer.
#include <gtest/gtest.h>

#include <memory>

#include "editor/scenes/renderer/scene_render.h"

namespace {

// A 2-bit tile whose every pixel is `index` (1-3), at VRAM word `word`.
void SolidTile2(SceneState& scene, uint32_t word, int index)
{
    for (int row = 0; row < 8; ++row) {
        scene.vram[2 * word + 2 * row] = index & 1 ? 0xFF : 0;
        scene.vram[2 * word + 2 * row + 1] = index & 2 ? 0xFF : 0;
    }
}

void SetEntry(SceneState& scene, uint32_t word, uint16_t entry)
{
    scene.vram[2 * word] = uint8_t(entry);
    scene.vram[2 * word + 1] = uint8_t(entry >> 8);
}

std::unique_ptr<SceneState> EmptyScene(int mode)
{
    auto scene = std::make_unique<SceneState>();
    *scene = SceneState{};
    scene->inidisp = 0x0F;
    scene->bgmode = uint8_t(mode);
    return scene;
}

std::unique_ptr<ScenePicture> Render(const SceneState& scene, unsigned layers = SCENE_ALL_LAYERS)
{
    auto picture = std::make_unique<ScenePicture>();
    EXPECT_EQ(RenderScene(scene, layers, picture.get()), SCENE_RENDERED);
    return picture;
}

// A 64 x 64 map of mode 0's BG2: screen s (top left, top right, bottom
// left, bottom right) holds tile s + 1 in palette row s; tile n is solid
// colour 1 + n % 3. Scrolled so the four screens meet at (100, 50).
TEST(SceneRenderTest, FourScreensOfAMapSitWhereTheirOrderSays)
{
    auto scene = EmptyScene(0);
    scene->bgsc[1] = 0x04 << 2 | 3;  // map at word 0x1000, 64 x 64
    scene->bgnba[0] = 0x20;          // BG2's tiles at word 0x2000
    for (int s = 0; s < 4; ++s) {
        SolidTile2(*scene, 0x2000 + 8 * uint32_t(s + 1), 1 + (s + 1) % 3);
        for (uint32_t i = 0; i < 1024; ++i)
            SetEntry(*scene, 0x1000 + 1024 * uint32_t(s) + i, uint16_t((s + 1) | s << 10));
    }
    scene->bghofs[1] = 256 - 100;
    scene->bgvofs[1] = uint16_t(256 - 50 - 1);  // screen row r shows map line r + 1 + VOFS
    const auto picture = Render(*scene, SceneLayerBit(SCENE_BG2));
    struct Case {
        int x, y, screen;
    };
    for (const Case& c : {Case{99, 49, 0}, Case{100, 49, 1}, Case{99, 50, 2}, Case{100, 50, 3}, Case{0, 0, 0},
                          Case{255, 223, 3}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Mode 0: BG2's colours from 32, 4 a palette row.
        EXPECT_EQ(picture->colors[c.y][c.x], 32 + 4 * c.screen + 1 + (c.screen + 1) % 3);
        EXPECT_EQ(SceneLayerAt(*picture, c.x, c.y), SCENE_BG2);
    }
}

// A 16 x 16 tile's quarters are tiles n, n + 1, n + 16, n + 17, swapped by
// the flips; each quarter here is solid in its own colour.
TEST(SceneRenderTest, BigTilesTakeTheirQuartersFlipsAndAll)
{
    auto scene = EmptyScene(0);
    scene->bgmode = 0x10;  // BG1's tiles 16 x 16
    scene->bgsc[0] = 0x08 << 2;
    const int quarters[4] = {0, 1, 16, 17};
    for (int q = 0; q < 4; ++q)
        SolidTile2(*scene, 8 * uint32_t(4 + quarters[q]), 1 + q % 3);
    // The tile at the top left of the map has no flip; the next has both.
    SetEntry(*scene, 0x2000, 4);
    SetEntry(*scene, 0x2001, 4 | 0xC000);
    scene->bgvofs[0] = 0x3FF;  // map line 0 on screen row 0
    const auto picture = Render(*scene);
    for (int q = 0; q < 4; ++q) {
        const int x = 8 * (q % 2) + 2, y = 8 * (q / 2) + 2;
        EXPECT_EQ(picture->colors[y][x], 1 + q % 3) << "quarter " << q;
        EXPECT_EQ(picture->colors[y][x + 16], 1 + (3 - q) % 3) << "flipped quarter " << q;
    }
}

// Mode 7 with the identity matrix, scrolled so the screen's left 100
// pixels lie left of the plane: M7SEL's bits 6-7 decide what shows there.
TEST(SceneRenderTest, Mode7OutsideThePlaneWrapsShowsNothingOrTileZero)
{
    struct Case {
        uint8_t m7sel;
        int outside;  // the colour at screen (10, 10)
    };
    for (const Case& c : {Case{0x00, 9}, Case{0x80, 0}, Case{0xC0, 5}}) {
        SCOPED_TRACE(int(c.m7sel));
        auto scene = EmptyScene(7);
        scene->m7a = scene->m7d = 0x100;
        scene->m7hofs = -100;
        scene->m7vofs = -1;  // screen row r shows plane line r
        scene->m7sel = c.m7sel;
        // Tile 0 is colour 5; tile 1 colour 9, and the map's every tile is 1.
        for (int i = 0; i < 64; ++i) {
            scene->vram[2 * i + 1] = 5;
            scene->vram[2 * (64 + i) + 1] = 9;
        }
        for (int i = 0; i < 128 * 128; ++i)
            scene->vram[2 * i] = 1;
        const auto picture = Render(*scene);
        EXPECT_EQ(picture->colors[10][10], c.outside);
        EXPECT_EQ(SceneLayerAt(*picture, 10, 10), c.outside ? SCENE_BG1 : SCENE_BACKDROP);
        EXPECT_EQ(picture->colors[10][150], 9) << "inside the plane";
    }
}

// OBSEL size 6: 16 x 32 and 32 x 64 sprites; a sprite whose rows run past
// 255 comes back at the top; the lower index is in front of the higher.
TEST(SceneRenderTest, SpritesOfRectangularSizesWrapAndTheLowerIndexIsInFront)
{
    auto scene = EmptyScene(1);
    scene->obsel = 6 << 5;
    // Every sprite tile of the first table solid colour 1 of palette 8 + p.
    for (uint32_t word = 0; word < 0x1000; word += 16)
        for (int row = 0; row < 8; ++row)
            scene->vram[2 * word + 2 * row] = 0xFF;
    for (int i = 0; i < 128; ++i)
        scene->oam[4 * i + 1] = 240;  // out of sight unless set below
    const auto sprite = [&](int index, int x, int y, int palette, bool large) {
        scene->oam[4 * index] = uint8_t(x);
        scene->oam[4 * index + 1] = uint8_t(y);
        scene->oam[4 * index + 3] = uint8_t(palette << 1);
        if (large)
            scene->oam[512 + index / 4] |= uint8_t(2 << (2 * (index % 4)));
    };
    sprite(0, 10, 10, 1, false);   // 16 x 32
    sprite(1, 20, 20, 2, true);    // 32 x 64, under sprite 0 where they meet
    sprite(2, 100, 250, 3, false); // rows 250-255, then 0-25
    const auto picture = Render(*scene, SceneLayerBit(SCENE_OBJ));
    const auto color = [&](int palette) { return 128 + 16 * palette + 1; };
    EXPECT_EQ(picture->colors[41][25], color(1)) << "sprite 0's last row";
    EXPECT_EQ(picture->colors[42][25], color(2)) << "below it, sprite 1";
    EXPECT_EQ(picture->colors[20][24], color(1)) << "sprite 0 in front";
    EXPECT_EQ(picture->colors[83][51], color(2)) << "sprite 1's last pixel";
    EXPECT_EQ(picture->colors[84][51], 0);
    EXPECT_EQ(picture->colors[25][100], color(3)) << "sprite 2's rows past 255";
    EXPECT_EQ(picture->colors[26][100], 0);
}

TEST(SceneRenderTest, ModesNotDrawnAreRefusedAndBlankIsBlack)
{
    for (int mode : {2, 4, 5, 6}) {
        auto scene = EmptyScene(mode);
        auto picture = std::make_unique<ScenePicture>();
        EXPECT_EQ(RenderScene(*scene, SCENE_ALL_LAYERS, picture.get()), SCENE_MODE_NOT_SHOWN);
        EXPECT_EQ(std::string(SceneModeRefusal(*scene).text), "Mode " + std::to_string(mode) + " is not shown.");
    }
    auto scene = EmptyScene(1);
    scene->inidisp = 0x8F;
    SolidTile2(*scene, 0, 3);
    const auto picture = Render(*scene);
    EXPECT_TRUE(picture->blanked);
    EXPECT_EQ(picture->colors[100][100], 0);
    EXPECT_EQ(SceneLayerAt(*picture, 100, 100), SCENE_BACKDROP);
}

}  // namespace
