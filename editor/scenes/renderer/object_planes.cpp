// The sprites' rows as planes (scene_planes.h), for the wider path: the
// rules are object_layer.cpp's, the work only where sprites are. Each row
// visits the sprites it holds alone, worked out once a picture, clears the
// steps they cover and writes 8 pixels of a cell at a time, leaving those
// whose colour index is 0.
#include <algorithm>
#include <bit>
#include <cstring>

#include "editor/scenes/renderer/scene_planes.h"

namespace {

constexpr int OBJECT_COLORS = 128;
constexpr uint64_t EACH_BYTE = 0x0101010101010101ull;
constexpr int STEP = 32;

// 0xFF in each byte of a row of 4-bit pixels whose index is not 0.
uint64_t ShownBytes(uint64_t pixels)
{
    const uint64_t any = (pixels | pixels >> 1 | pixels >> 2 | pixels >> 3) & EACH_BYTE;
    return any * 0xFF;
}

// `bytes` over the 8 at `at`, where `mask` is 0xFF.
void Merge(uint8_t* at, uint64_t bytes, uint64_t mask)
{
    uint64_t old;
    std::memcpy(&old, at, sizeof old);
    old = (old & ~mask) | (bytes & mask);
    std::memcpy(at, &old, sizeof old);
}

}  // namespace

void ObjectRowsOf(const ObjectShape* shapes, ObjectRows* rows)
{
    std::memset(rows->onRow, 0, sizeof rows->onRow);
    for (int index = 0; index < SCENE_OBJECTS; ++index) {
        const ObjectShape& shape = shapes[index];
        if (shape.x <= -shape.width || shape.x >= SCENE_WIDTH)
            continue;
        // Rows wrap at 256, past the screen's 224: the rows from y on, and
        // those past 255 from 0 on.
        const int below = std::min(shape.y + shape.height, SCENE_HEIGHT);
        const int wrapped = std::min(shape.y + shape.height - 256, SCENE_HEIGHT);
        const uint64_t bit = uint64_t(1) << (index % 64);
        for (int row = shape.y; row < below; ++row)
            rows->onRow[row][index / 64] |= bit;
        for (int row = 0; row < wrapped; ++row)
            rows->onRow[row][index / 64] |= bit;
    }
}

namespace {

// Calls `visit` with the index of each sprite the row holds, the highest
// first.
template <typename Visit>
void BackToFront(const uint64_t held[2], Visit visit)
{
    for (int word = 1; word >= 0; --word)
        for (uint64_t left = held[word]; left != 0;) {
            const int bit = 63 - std::countl_zero(left);
            left &= ~(uint64_t(1) << bit);
            visit(64 * word + bit);
        }
}

}  // namespace

PlaneRow DrawObjectPlanes(const SceneState& scene, const ObjectShape* shapes, const ObjectRows& rows, int row,
                          const uint8_t depth[4], uint8_t* colors, uint8_t* depths)
{
    const uint64_t* held = rows.onRow[row];
    if (!(held[0] | held[1]))
        return {colors, depths, 0, 0};
    // The steps the row's sprites cover, clear until they are drawn.
    int first = SCENE_WIDTH, end = 0;
    BackToFront(held, [&](int index) {
        first = std::min(first, std::max(shapes[index].x, 0));
        end = std::max(end, std::min(shapes[index].x + shapes[index].width, SCENE_WIDTH));
    });
    first = first / STEP * STEP;
    end = (end + STEP - 1) / STEP * STEP;
    for (int x = first; x < end; x += STEP)
        std::memset(depths + x, PLANE_CLEAR, STEP);
    // Back to front: the lower index, drawn later, covers the higher.
    BackToFront(held, [&](int index) {
        const ObjectShape& shape = shapes[index];
        const int line = (row - shape.y) & 0xFF;
        const int shownLine = shape.vflip ? shape.height - 1 - line : line;
        const int cells = shape.width / 8;
        const uint64_t shown = depth[shape.priority] * EACH_BYTE;
        // The colour bases are multiples of 16: adding one is setting its bits.
        const uint64_t base = uint64_t(OBJECT_COLORS + 16 * shape.palette) * EACH_BYTE;
        for (int cell = 0; cell < cells; ++cell) {
            const int left = shape.x + 8 * cell;
            if (left <= -8 || left >= SCENE_WIDTH)
                continue;
            int tile = 0;
            const int column = shape.hflip ? cells - 1 - cell : cell;
            const uint32_t tileWord = ObjectTileWord(scene, shape, column, shownLine / 8, &tile);
            uint64_t pixels = PlanarRow<4>(scene.vram + 2 * tileWord, shownLine & 7);
            if (shape.hflip)
                pixels = MirrorRow(pixels);
            const uint64_t mask = ShownBytes(pixels);
            Merge(colors + left, pixels | base, mask);
            Merge(depths + left, shown, mask);
        }
    });
    return {colors, depths, first, end};
}
