// Sprites. OAM holds 128 of 4 bytes, then 2 bits each in the high table:
//
//   byte 0  x, bits 0-7 (the high table's bit 0 is bit 8: x runs -256..255)
//   byte 1  y: the sprite's first screen row (rows wrap at 256)
//   byte 2  the first tile, bits 0-7
//   byte 3  vhoopppN: flips, priority 0-3, palette 8 + ppp (CGRAM 128 + 16p),
//           N the tile's bit 8, which picks the second table
//   high table bit 1: the large size
//
// OBSEL: bits 5-7 the small and large sizes; the first table at (bits 0-2)
// x 8 KiW, the second (bits 3-4 + 1) x 4 KiW beyond it. A sprite's 8 x 8
// cells take tiles counted in 16 x 16 blocks of the table, each counter
// wrapping in its 4 bits. Sprites are 4 bits a pixel; colour 0 shows
// nothing, and where two sprites show, the lower index is in front.
#include "editor/scenes/renderer/scene_layers.h"

namespace {

struct ObjectSize {
    int width, height;
};
// OBSEL's sizes, small then large.
constexpr ObjectSize OBJECT_SIZES[8][2] = {
    {{8, 8}, {16, 16}},   {{8, 8}, {32, 32}},   {{8, 8}, {64, 64}},   {{16, 16}, {32, 32}},
    {{16, 16}, {64, 64}}, {{32, 32}, {64, 64}}, {{16, 32}, {32, 64}}, {{16, 32}, {32, 32}},
};

constexpr int OBJECT_COLORS = 128;
constexpr uint32_t VRAM_WORD_MASK = 0x7FFF;

}  // namespace

namespace {

// Inlined into both callers, so that the shape is built where it goes: a
// copy of one built apart would read it back before its stores are done.
[[gnu::always_inline]] inline ObjectShape ShapeOf(const SceneState& scene, int index)
{
    const uint8_t* entry = scene.oam + 4 * index;
    const int high = scene.oam[SCENE_OAM_LOW_SIZE + index / 4] >> (2 * (index % 4)) & 3;
    const ObjectSize size = OBJECT_SIZES[scene.obsel >> 5][high >> 1];
    const int x = entry[0] | (high & 1) << 8;
    return {
        .x = x >= 256 ? x - 512 : x,
        .y = entry[1],
        .width = size.width,
        .height = size.height,
        .name = entry[2] | (entry[3] & 1) << 8,
        .palette = entry[3] >> 1 & 7,
        .priority = entry[3] >> 4 & 3,
        .hflip = (entry[3] & 0x40) != 0,
        .vflip = (entry[3] & 0x80) != 0,
    };
}

}  // namespace

ObjectShape ObjectAt(const SceneState& scene, int index)
{
    return ShapeOf(scene, index);
}

void ObjectsAt(const SceneState& scene, ObjectShape shapes[SCENE_OBJECTS])
{
    for (int index = 0; index < SCENE_OBJECTS; ++index)
        shapes[index] = ShapeOf(scene, index);
}

uint32_t ObjectTileWord(const SceneState& scene, const ObjectShape& shape, int column, int row, int* tile)
{
    const int across = ((shape.name & 0xF) + column) & 0xF;
    const int down = ((shape.name >> 4 & 0xF) + row) & 0xF;
    uint32_t base = uint32_t(scene.obsel & 7) << 13;
    if (shape.name & 0x100)
        base += uint32_t((scene.obsel >> 3 & 3) + 1) << 12;
    *tile = (shape.name & 0x100) | down << 4 | across;
    return (base + uint32_t(down << 4 | across) * 16) & VRAM_WORD_MASK;
}

void DrawObjectRow(const SceneState& scene, const ObjectShape* shapes, int row, const uint8_t depth[4],
                   uint16_t* keys)
{
    for (int x = -SCENE_ROW_BEFORE; x < SCENE_WIDTH + SCENE_ROW_AFTER; ++x)
        keys[x] = SCENE_CLEAR;
    // Back to front: the lower index, drawn later, covers the higher.
    for (int index = SCENE_OBJECTS - 1; index >= 0; --index) {
        const ObjectShape& shape = shapes[index];
        const int line = (row - shape.y) & 0xFF;
        if (line >= shape.height)
            continue;
        const int shownLine = shape.vflip ? shape.height - 1 - line : line;
        const int cells = shape.width / 8;
        const uint16_t shown = static_cast<uint16_t>(depth[shape.priority] << 8);
        const int base = OBJECT_COLORS + 16 * shape.palette;
        for (int cell = 0; cell < cells; ++cell) {
            const int left = shape.x + 8 * cell;
            if (left <= -8 || left >= SCENE_WIDTH)
                continue;
            int tile = 0;
            const int column = shape.hflip ? cells - 1 - cell : cell;
            const uint32_t word = ObjectTileWord(scene, shape, column, shownLine / 8, &tile);
            uint64_t pixels = PlanarRow<4>(scene.vram + 2 * word, shownLine & 7);
            if (shape.hflip)
                pixels = MirrorRow(pixels);
            uint8_t colors[8];
            std::memcpy(colors, &pixels, sizeof colors);
            for (int j = 0; j < 8; ++j)
                if (colors[j])
                    keys[left + j] = static_cast<uint16_t>(shown | (base + colors[j]));
        }
    }
}
