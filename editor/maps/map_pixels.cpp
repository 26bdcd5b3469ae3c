#include "editor/maps/map_pixels.h"

#include <algorithm>

#include "editor/scenes/renderer/scene_keys.h"

void DrawMapPixels(const RomMap& map, uint32_t left, uint32_t top, int width, int height, uint8_t* pixels,
                   size_t pitch)
{
    // One priority, and every key's low byte is the colour shown: the
    // colour where a tile shows one, 0 (SCENE_CLEAR's) where none does.
    const uint8_t depth[2] = {0, 0};
    // A line of tiles' rows at a time, each with a SceneRow's room.
    constexpr int BAND = 8;
    SceneRow band[BAND];
    constexpr ptrdiff_t STRIDE = sizeof(SceneRow) / sizeof(uint16_t);
    // The unit draws a screen's width at a time.
    for (int x = 0; x < width; x += SCENE_WIDTH) {
        const BackgroundSetup setup = MapBackground(map, left + uint32_t(x), top);
        const int across = std::min(SCENE_WIDTH, width - x);
        // Whole tiles: the unit draws 8 pixels at a time.
        const int drawn = (across + 7) & ~7;
        for (int y = 0; y < height; y += BAND) {
            const int rows = std::min(BAND, height - y);
            DrawBackgroundRows(setup, y, rows, depth, band[0].Pixels(), STRIDE, drawn);
            for (int r = 0; r < rows; ++r)
                KeyColors(band[r].Pixels(), pixels + size_t(y + r) * pitch + size_t(x), across);
        }
    }
}
