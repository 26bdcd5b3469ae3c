#include "editor/maps/map_pixels.h"

#include <algorithm>

void DrawMapPixels(const RomMap& map, uint32_t left, uint32_t top, int width, int height, uint8_t* pixels,
                   size_t pitch)
{
    // One priority, and every key's low byte is the colour shown: the
    // colour where a tile shows one, 0 (SCENE_CLEAR's) where none does.
    const uint8_t depth[2] = {0, 0};
    SceneRow row;
    // The unit draws a screen's width at a time.
    for (int x = 0; x < width; x += SCENE_WIDTH) {
        const BackgroundSetup setup = MapBackground(map, left + uint32_t(x), top);
        const int across = std::min(SCENE_WIDTH, width - x);
        for (int y = 0; y < height; ++y) {
            DrawBackgroundRow(setup, y, depth, row.Pixels());
            uint8_t* out = pixels + size_t(y) * pitch + size_t(x);
            const uint16_t* keys = row.Pixels();
            for (int i = 0; i < across; ++i)
                out[i] = static_cast<uint8_t>(keys[i]);
        }
    }
}
