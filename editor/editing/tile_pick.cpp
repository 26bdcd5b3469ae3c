#include "editor/editing/tile_pick.h"

#include <cstring>
#include <limits>

#include "editor/editing/edit_grid.h"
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

// Where tile (i, j) of the pick starts in the ROM; -1 past what RomOffset
// can hold.
int64_t PickedTileStart(int32_t i, int32_t j)
{
    const int64_t start =
        int64_t{PickedTile.offset} + (int64_t{j} * PickedTile.columns + i) * int64_t{PickedTile.tileBytes};
    return start <= std::numeric_limits<int32_t>::max() ? start : -1;
}

// Whether the format in the pick's slot is the one picked with: an
// extension that faulted in its pick or store is gone from the table.
bool PickedFormatThere()
{
    return CurrentFormat == PickedTile.slot && FormatTable[PickedTile.slot].draw;
}

// Reads every tile of the block pick into EditBlock, the view left where it
// is. Tiles that start past the ROM's end read as 0. False when the format
// went away meanwhile (the pick has then ended).
bool ReadPickedBlock()
{
    const EditGrid grid = CurrentEditGrid();
    std::memset(EditBlock, 0, sizeof EditBlock);
    const int32_t shown = RomOffset;
    uint8_t tile[EDIT_TILE_SIZE];
    for (int32_t j = 0; j < PickedTile.down; ++j) {
        for (int32_t i = 0; i < PickedTile.across; ++i) {
            const int64_t start = PickedTileStart(i, j);
            if (start < 0 || start >= RomSize)
                continue;
            PickTileAt(PickedTile.slot, static_cast<int32_t>(start), tile);
            if (!PickedFormatThere()) {
                RomOffset = shown;
                EndTilePick();
                return false;
            }
            for (int32_t r = 0; r < grid.tileHeight; ++r)
                std::memcpy(&grid.At(i * grid.tileWidth, j * grid.tileHeight + r), tile + r * EDIT_TILE_STRIDE,
                            static_cast<size_t>(grid.tileWidth));
        }
    }
    RomOffset = shown;
    return true;
}

// The tile at `offset`, read now in the current format, becomes the pick:
// a block of BlockTiles tiles each way, the view's columns apart.
void SetPick(int32_t offset, const ShownPage& page)
{
    const int32_t tiles = CurrentEditGrid().tiles;
    PickedTile = {.picked = true, .slot = CurrentFormat, .height = page.height, .tileBytes = page.tileBytes,
                  .offset = offset, .across = tiles, .down = tiles, .columns = page.columns};
}

// The place on the page shown of the tile whose bytes start at `start`;
// false when the page does not show it on its grid.
bool PlaceOnPage(const ShownPage& page, int64_t start, TilePlace* place)
{
    const int64_t distance = start - RomOffset;
    const int64_t index = distance / page.tileBytes;
    if (distance < 0 || distance % page.tileBytes != 0 || index >= int64_t{page.columns} * page.rows)
        return false;
    *place = {static_cast<int32_t>(index % page.columns), static_cast<int32_t>(index / page.columns)};
    return true;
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
    SetPick(static_cast<int32_t>(offset), page);
    SelectedColumn = column;
    SelectedRow = row;
    if (PickedTile.across > 1 && ReadPickedBlock())
        FollowTilePick();
}

void PickTileAtOffset(int32_t offset)
{
    BlockTiles = 1;
    SetPick(offset, CurrentPage());
    const int32_t shown = RomOffset;
    PickTileAt(CurrentFormat, offset, EditTile);
    RomOffset = shown;
    FollowTilePick();
}

void ChangeBlockTiles(int32_t tiles)
{
    GridCopy before;
    CopyGrid(CurrentEditGrid(), &before);
    FollowTilePick();
    BlockTiles = tiles;
    ClearEditGrid();
    if (PickedTile.picked) {
        SetPick(PickedTile.offset, CurrentPage());
        if (tiles == 1) {
            const int32_t shown = RomOffset;
            PickTileAt(PickedTile.slot, PickedTile.offset, EditTile);
            RomOffset = shown;
            if (!PickedFormatThere())
                EndTilePick();
        } else {
            ReadPickedBlock();
        }
        FollowTilePick();
    }
    PutGridCopy(before, CurrentEditGrid());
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
    TilePlace place;
    if (!PlaceOnPage(page, PickedTile.offset, &place)) {
        Unplace();
        return;
    }
    SelectedColumn = place.column;
    SelectedRow = place.row;
}

int32_t PickedTileWidth()
{
    return ShownTileWidth(CurrentTileFormat());
}

int32_t PickedTileHeight()
{
    return PickedTile.picked ? PickedTile.height : ShownTileHeight(CurrentTileFormat());
}

int PlacesOfPickedTiles(TilePlace* places, int most)
{
    FollowTilePick();
    if (!PickedTile.picked)
        return 0;
    const ShownPage page = CurrentPage();
    int count = 0;
    for (int32_t j = 0; j < PickedTile.down; ++j)
        for (int32_t i = 0; i < PickedTile.across && count < most; ++i)
            if (const int64_t start = PickedTileStart(i, j); start >= 0 && PlaceOnPage(page, start, &places[count]))
                ++count;
    return count;
}

bool StoreGridIntoPick()
{
    FollowTilePick();
    if (!PickedTile.picked)
        return false;
    const EditGrid grid = CurrentEditGrid();
    const int32_t shown = RomOffset;
    if (PickedTile.across == 1) {
        StoreTileAt(PickedTile.slot, PickedTile.offset, EditTile);
    } else {
        uint8_t tile[EDIT_TILE_SIZE];
        for (int32_t j = 0; j < PickedTile.down && PickedFormatThere(); ++j) {
            for (int32_t i = 0; i < PickedTile.across && PickedFormatThere(); ++i) {
                const int64_t start = PickedTileStart(i, j);
                if (start < 0 || start >= RomSize)
                    continue;
                TileOfGrid(grid, i, j, tile);
                StoreTileAt(PickedTile.slot, static_cast<int32_t>(start), tile);
            }
        }
    }
    RomOffset = shown;
    FollowTilePick();
    return true;
}
