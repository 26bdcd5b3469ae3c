// What the cells of a background's band show, from any memory: each cell's
// entry as BackgroundCellAt reads it (scene_layers.h). The 32-byte path
// works the VRAM's out 16 at a time (background_band_avx2.cpp) and comes
// here for any other.
#include "editor/scenes/renderer/scene_planes.h"

namespace {

// The tile of a cell whose bytes are not in the memory: nothing shows.
constexpr uint8_t NO_TILE[TileBytes(8)] = {};

}  // namespace

void BandCellsAt(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells, int count)
{
    const BackgroundLine line = BackgroundLineAt(setup, y);
    const uint32_t bytes = uint32_t(TileBytes(setup.bitsPerPixel));
    const int rowColors = setup.bitsPerPixel < 8 ? 1 << setup.bitsPerPixel : 0;
    uint64_t hflips = 0, vflips = 0;
    for (int i = 0; i < count; ++i) {
        const BackgroundCell cell = BackgroundCellAt(setup, line, (setup.hofs & ~7u) + 8 * uint32_t(i));
        const uint8_t* tile = SceneBytes(setup.tiles, cell.tileAt, bytes);
        cells->tiles[i] = tile ? tile : NO_TILE;
        cells->colorBase[i] = static_cast<uint8_t>(setup.colorBase + cell.palette * rowColors);
        cells->depth[i] = depth[cell.priority];
        hflips |= uint64_t(cell.hflip) << i;
        vflips |= uint64_t(cell.vflip) << i;
    }
    cells->hflips = hflips;
    cells->vflips = vflips;
}
