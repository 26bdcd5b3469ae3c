#include "editor/editing/tile_pick.h"

#include <limits>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/view/screen_layout.h"

TilePick PickedTile;

namespace {

// The page the view shows: tiles of the format's width and height side by
// side, its columns across and as many rows as the tile area holds.
struct ShownPage {
    int32_t width, height, columns, rows, tileBytes;
};

ShownPage CurrentPage()
{
    const TileFormat& format = CurrentTileFormat();
    const int32_t height = ShownTileHeight(format);
    return {ShownTileWidth(format), height, ShownColumns(format), TILE_AREA_HEIGHT / height,
            ShownTileBytes(format)};
}

void Unplace()
{
    SelectedColumn = -1;
    SelectedRow = -1;
}

// Whether the pick's tile is read as it was when picked.
bool ReadAsPicked(const ShownPage& page)
{
    return CurrentFormat == PickedTile.slot && page.height == PickedTile.height &&
           page.tileBytes == PickedTile.tileBytes;
}

}  // namespace

void NoteTilePicked(int32_t x, int32_t y)
{
    const ShownPage page = CurrentPage();
    const int32_t column = x / page.width, row = y / page.height;
    const int64_t offset = int64_t{RomOffset} + (int64_t{row} * page.columns + column) * page.tileBytes;
    if (x < 0 || y < 0 || column >= page.columns || row >= page.rows ||
        offset > std::numeric_limits<int32_t>::max()) {
        EndTilePick();
        return;
    }
    PickedTile = {.picked = true, .slot = CurrentFormat, .height = page.height, .tileBytes = page.tileBytes,
                  .offset = static_cast<int32_t>(offset), .across = 1, .down = 1};
    SelectedColumn = column;
    SelectedRow = row;
}

void PickTileAtOffset(int32_t offset)
{
    const ShownPage page = CurrentPage();
    PickedTile = {.picked = true, .slot = CurrentFormat, .height = page.height, .tileBytes = page.tileBytes,
                  .offset = offset, .across = 1, .down = 1};
    const int32_t shown = RomOffset;
    PickTileAt(CurrentFormat, offset, EditTile);
    RomOffset = shown;
    FollowTilePick();
}

void EndTilePick()
{
    PickedTile = {};
    Unplace();
}

void FollowTilePick()
{
    if (!PickedTile.picked) {
        Unplace();
        return;
    }
    const ShownPage page = CurrentPage();
    if (!ReadAsPicked(page)) {
        EndTilePick();
        return;
    }
    const int64_t distance = int64_t{PickedTile.offset} - RomOffset;
    const int64_t index = distance / page.tileBytes;
    if (distance < 0 || distance % page.tileBytes != 0 || index >= int64_t{page.columns} * page.rows) {
        Unplace();
        return;
    }
    SelectedColumn = static_cast<int32_t>(index % page.columns);
    SelectedRow = static_cast<int32_t>(index / page.columns);
}

int32_t PickedTileWidth()
{
    return ShownTileWidth(CurrentTileFormat());
}

int32_t PickedTileHeight()
{
    return PickedTile.picked ? PickedTile.height : ShownTileHeight(CurrentTileFormat());
}

bool StoreIntoPickedTile(const uint8_t* tile)
{
    FollowTilePick();
    if (!PickedTile.picked)
        return false;
    const int32_t shown = RomOffset;
    StoreTileAt(PickedTile.slot, PickedTile.offset, tile);
    RomOffset = shown;
    FollowTilePick();
    return true;
}
