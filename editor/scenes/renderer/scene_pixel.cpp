// What tile a pixel of a layer shows, worked out as the layer's unit draws
// it, for the scene view's status line and for finding the tile in a ROM.
#include "editor/scenes/renderer/scene_layers.h"

namespace {

constexpr int OBJECT_COLORS = 128;

bool DescribeBackground(const SceneState& scene, int layer, int x, int y, SceneTile* tile)
{
    BackgroundSetup setup;
    if (!BackgroundFromScene(scene, layer, &setup))
        return false;
    const BackgroundLine line = BackgroundLineAt(setup, uint32_t(y) + 1 + setup.vofs);
    const BackgroundCell cell = BackgroundCellAt(setup, line, setup.hofs + uint32_t(x));
    const int rowColors = setup.bitsPerPixel < 8 ? 1 << setup.bitsPerPixel : 0;
    const uint8_t* bytes = SceneBytes(setup.tiles, cell.tileAt, TileBytes(setup.bitsPerPixel));
    uint64_t pixels = bytes ? PlanarTileRow(bytes, setup.bitsPerPixel, cell.row) : 0;
    if (cell.hflip)
        pixels = MirrorRow(pixels);
    uint8_t colors[8];
    std::memcpy(colors, &pixels, sizeof colors);
    *tile = {
        .layer = layer,
        .tile = cell.tile,
        .vramWord = static_cast<uint32_t>(cell.tileAt % SCENE_VRAM_SIZE / 2),
        .bitsPerPixel = setup.bitsPerPixel,
        .mode7 = false,
        .paletteRow = setup.bitsPerPixel < 8 ? cell.palette : 0,
        .colorBase = setup.colorBase + cell.palette * rowColors,
        .hflip = cell.hflip,
        .vflip = cell.vflip,
        .sprite = -1,
        .opaque = colors[(setup.hofs + uint32_t(x)) & 7] != 0,
        .left = x - int((setup.hofs + uint32_t(x)) & 7),
        .top = y - int((uint32_t(y) + 1 + setup.vofs) & 7),
    };
    return true;
}

bool DescribeMode7(const SceneState& scene, int x, int y, SceneTile* tile)
{
    int number = 0;
    uint8_t color = 0;
    if (!Mode7PixelAt(scene, x, y, &number, &color))
        return false;
    *tile = {
        .layer = SCENE_BG1,
        .tile = number,
        .vramWord = static_cast<uint32_t>(number * 64),
        .bitsPerPixel = 8,
        .mode7 = true,
        .paletteRow = 0,
        .colorBase = 0,
        .hflip = false,
        .vflip = false,
        .sprite = -1,
        .opaque = color != 0,
        .left = x - 3,
        .top = y - 3,
    };
    return true;
}

// Sprite `index`'s tile at screen (x, y) when the sprite covers it.
bool DescribeSprite(const SceneState& scene, int index, int x, int y, SceneTile* tile)
{
    const ObjectShape shape = ObjectAt(scene, index);
    const int line = (y - shape.y) & 0xFF, across = x - shape.x;
    if (line >= shape.height || across < 0 || across >= shape.width)
        return false;
    const int shownLine = shape.vflip ? shape.height - 1 - line : line;
    const int shownColumn = shape.hflip ? shape.width - 1 - across : across;
    int number = 0;
    const uint32_t word = ObjectTileWord(scene, shape, shownColumn / 8, shownLine / 8, &number);
    const uint64_t pixels = PlanarTileRow(scene.vram + 2 * word, 4, shownLine & 7);
    uint8_t colors[8];
    std::memcpy(colors, &pixels, sizeof colors);
    *tile = {
        .layer = SCENE_OBJ,
        .tile = number,
        .vramWord = word,
        .bitsPerPixel = 4,
        .mode7 = false,
        .paletteRow = shape.palette,
        .colorBase = OBJECT_COLORS + 16 * shape.palette,
        .hflip = shape.hflip,
        .vflip = shape.vflip,
        .sprite = index,
        .opaque = colors[shownColumn & 7] != 0,
        .left = x - (across & 7),
        .top = y - (line & 7),
    };
    return true;
}

bool DescribeSprites(const SceneState& scene, int x, int y, SceneTile* tile)
{
    bool covered = false;
    SceneTile candidate;
    for (int index = 0; index < 128; ++index) {
        if (!DescribeSprite(scene, index, x, y, &candidate))
            continue;
        if (candidate.opaque) {
            *tile = candidate;
            return true;
        }
        if (!covered)
            *tile = candidate;
        covered = true;
    }
    return covered;
}

}  // namespace

bool DescribeScenePixel(const SceneState& scene, int layer, int x, int y, SceneTile* tile)
{
    if (x < 0 || x >= SCENE_WIDTH || y < 0 || y >= SCENE_HEIGHT || !SceneModeShown(scene) ||
        !(SceneModeLayers(scene) & SceneLayerBit(layer)))
        return false;
    if (layer == SCENE_OBJ)
        return DescribeSprites(scene, x, y, tile);
    if (SceneMode(scene) == 7)
        return DescribeMode7(scene, x, y, tile);
    return DescribeBackground(scene, layer, x, y, tile);
}
