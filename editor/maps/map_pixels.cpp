#include "editor/maps/map_pixels.h"

#include <algorithm>

#include "editor/scenes/renderer/scene_keys.h"

namespace {

// A window that starts within a tile: row by row through keys, the tiles
// across its edges cut.
void DrawShiftedPixels(const RomMap& map, uint32_t left, uint32_t top, int width, int height, uint8_t* pixels,
                       size_t pitch)
{
    // One priority, and every key's low byte is the colour shown: the
    // colour where a tile shows one, 0 (SCENE_CLEAR's) where none does.
    const uint8_t depth[2] = {0, 0};
    SceneRow row;
    for (int x = 0; x < width; x += SCENE_WIDTH) {
        const BackgroundSetup setup = MapBackground(map, left + uint32_t(x), top);
        const int across = std::min(SCENE_WIDTH, width - x);
        for (int y = 0; y < height; ++y) {
            DrawBackgroundRow(setup, y, depth, row.Pixels(), (across + 7) & ~7);
            KeyColors(row.Pixels(), pixels + size_t(y) * pitch + size_t(x), across);
        }
    }
}

}  // namespace

void DrawMapPixels(const RomMap& map, uint32_t left, uint32_t top, int width, int height, uint8_t* pixels,
                   size_t pitch)
{
    if ((left & 7) != 0 || (width & 7) != 0)
        return DrawShiftedPixels(map, left, top, width, height, pixels, pitch);
    // Whole tiles: their colours straight into the picture.
    DrawBackgroundColors(MapBackground(map, left, top), 0, height, pixels, ptrdiff_t(pitch), width);
}
