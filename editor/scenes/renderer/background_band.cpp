// What the cells of a background's band show: each cell's map entry read
// as BackgroundCellAt reads it (scene_layers.h), the line's runs of entries
// taken whole, for the band's draw.
#include "editor/scenes/renderer/scene_planes.h"

namespace {

// The tile of a cell whose bytes are not in the memory: nothing shows.
constexpr uint8_t NO_TILE[TileBytes(8)] = {};

constexpr uint32_t SCREEN_ENTRIES = 32;  // across one screen of the map

}  // namespace

void BandCellsAt(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells)
{
    const BackgroundLine line = BackgroundLineAt(setup, y);
    const uint32_t bytes = uint32_t(TileBytes(setup.bitsPerPixel));
    const int rowColors = setup.bitsPerPixel < 8 ? 1 << setup.bitsPerPixel : 0;
    // Cell i is 8-pixel column first + i of the map, entry column (first +
    // i) >> split; a 16 x 16 tile's entry covers two cells and two lines.
    const uint32_t first = setup.hofs >> 3, split = setup.bigTiles ? 1 : 0;
    const uint32_t entryColumns = setup.wide ? 2 * SCREEN_ENTRIES : SCREEN_ENTRIES;
    const int down = setup.bigTiles ? int(y >> 3 & 1) : 0;
    // Kept apart from the record, whose byte stores could change them as
    // far as the compiler knows.
    const uint8_t depths[2] = {depth[0], depth[1]};
    const int colorBase = setup.colorBase;
    uint64_t hflips = 0, vflips = 0;
    const uint8_t* run = nullptr;  // the entries of the screen row cell i is in
    uint32_t runColumn = 0;        // and its first entry's column
    for (int i = 0; i < BAND_CELLS; ++i) {
        const uint32_t column = (first + uint32_t(i)) >> split & (entryColumns - 1);
        if (!run || column - runColumn >= SCREEN_ENTRIES) {
            runColumn = column & ~(SCREEN_ENTRIES - 1);
            const uint32_t index = line.firstEntry + runColumn / SCREEN_ENTRIES * 1024;
            run = SceneBytes(setup.map, setup.mapAt + 2 * uint64_t{index}, 2 * SCREEN_ENTRIES);
        }
        int tile;
        bool hflip, vflip;
        if (run) {
            const uint8_t* at = run + 2 * (column - runColumn);
            const uint16_t entry = static_cast<uint16_t>(at[0] | at[1] << 8);
            hflip = (entry & 0x4000) != 0;
            vflip = (entry & 0x8000) != 0;
            tile = entry & 0x3FF;
            if (setup.bigTiles) {
                const int across = int((first + uint32_t(i)) & 1) ^ hflip;
                tile = (tile + across + 16 * (down ^ vflip)) & 0x3FF;
            }
            cells->colorBase[i] = static_cast<uint8_t>(colorBase + (entry >> 10 & 7) * rowColors);
            cells->depth[i] = depths[entry >> 13 & 1];
            const uint8_t* bytesAt = SceneBytes(setup.tiles, setup.tilesAt + uint64_t(tile) * bytes, bytes);
            cells->tiles[i] = bytesAt ? bytesAt : NO_TILE;
        } else {
            // Not all of the screen row is in the memory: the entry alone.
            const BackgroundCell cell = BackgroundCellAt(setup, line, 8 * (first + uint32_t(i)));
            hflip = cell.hflip;
            vflip = cell.vflip;
            cells->colorBase[i] = static_cast<uint8_t>(colorBase + cell.palette * rowColors);
            cells->depth[i] = depths[cell.priority];
            const uint8_t* bytesAt = SceneBytes(setup.tiles, cell.tileAt, bytes);
            cells->tiles[i] = bytesAt ? bytesAt : NO_TILE;
        }
        hflips |= uint64_t(hflip) << i;
        vflips |= uint64_t(vflip) << i;
    }
    cells->hflips = hflips;
    cells->vflips = vflips;
}
