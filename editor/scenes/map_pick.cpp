#include "editor/scenes/map_pick.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/maps/map_tiles.h"

namespace {

constexpr char MAP_TITLE[] = "Map";

void FromEditTile(uint8_t pixels[MAP_TILE_PIXELS])
{
    for (int row = 0; row < MAP_TILE_SIDE; ++row)
        std::memcpy(pixels + row * MAP_TILE_SIDE, EditTile + row * EDIT_TILE_STRIDE, MAP_TILE_SIDE);
}

// The same colour of the tile's row: colour 0 stays, others keep their
// place in a row.
int32_t InRow(const RomMap& map, const MapEntry& entry, int32_t color)
{
    const int colors = MapRowColors(map.bitsPerPixel);
    return color == 0 ? 0 : MapRowBase(map.bitsPerPixel, entry.palette) + (color & (colors - 1));
}

// The grid's tile as the ROM keeps it, rows of 16.
void StoredEditTile(const RomMap& map, const MapPick& pick, uint8_t stored[EDIT_TILE_SIZE])
{
    uint8_t shown[MAP_TILE_PIXELS], pixels[MAP_TILE_PIXELS];
    FromEditTile(shown);
    StoreShownTile(shown, pick.entry, map.bitsPerPixel, pixels);
    MapTileAsEditRows(pixels, stored);
}

}  // namespace

void PickMapCell(const RomMap& map, int column, int row, int across, int down, MapPick* pick)
{
    const MapEntry entry = MapEntryAt(map, column, row);
    char why[80];
    if (!entry.present) {
        ShowError(MAP_TITLE, "The ROM ends before this entry.");
        return;
    }
    const int tile = MapQuarterTile(map, entry, across, down);
    const int64_t offset = MapTileOffset(map, tile);
    if (offset < 0) {
        std::snprintf(why, sizeof why, "Tile %03X lies past the ROM's end.", tile);
        ShowError(MAP_TITLE, why);
        return;
    }
    *pick = {.picked = true, .column = column, .row = row, .across = across, .down = down, .entry = entry,
             .tile = tile};
    // The tile of the ROM picked as the tile view picks one, then shown in
    // the grid as the cell shows it.
    PickTileAtOffset(static_cast<int32_t>(offset));
    uint8_t stored[MAP_TILE_PIXELS], shown[MAP_TILE_PIXELS];
    ReadMapTile(map, tile, stored);
    ShowMapTile(stored, entry, map.bitsPerPixel, shown);
    MapTileAsEditRows(shown, EditTile);
    LeftColor = InRow(map, entry, LeftColor);
    RightColor = InRow(map, entry, RightColor);
}

void StoreMapPick(const RomMap& map, const MapPick& pick)
{
    if (!pick.picked) {
        ShowError("Error", "No tile picked.");
        return;
    }
    // The grid as the ROM keeps the tile for the store, and back as shown.
    uint8_t shown[EDIT_TILE_SIZE];
    std::memcpy(shown, EditTile, sizeof shown);
    StoredEditTile(map, pick, EditTile);
    const bool stored = StoreGridIntoPick();
    std::memcpy(EditTile, shown, sizeof shown);
    if (!stored) {
        ShowError("Error", "No tile picked.");
        return;
    }
    RecordChanges();
}

void UnshowMapPick(const RomMap& map, const MapPick& pick)
{
    if (!pick.picked)
        return;
    StoredEditTile(map, pick, EditTile);
}

bool MapColorAllowed(const RomMap& map, const MapPick& pick, int32_t index)
{
    if (index == 0 || map.bitsPerPixel == 8)
        return index >= 0 && index <= 255;
    const int base = MapRowBase(map.bitsPerPixel, pick.picked ? pick.entry.palette : 0);
    return index >= base && index < base + MapRowColors(map.bitsPerPixel);
}
