// The picked tile. A pick names a tile of the ROM by where its bytes start
// and how they are read (the format, its tile height, the bytes a tile
// takes), not by a place on the screen: the view may move, Goto jump, the
// columns change and the palette turn while the tile stays picked, and EDIT
// stores into its bytes wherever it is shown, or when it is not shown at
// all. Reading those bytes another way ends the pick: another format,
// another height, or a format whose tiles changed size (an extension's own
// key may do that).
//
// A pick may be a block of tiles (BlockTiles, editor/editing/edit_grid.h):
// its top-left tile where it was clicked and the others as the view laid
// them out then, so tile (i, j) of the block is i + j x columns tiles on
// from it, `columns` the view's columns at the pick. The block keeps that
// layout while the view's columns change.
//
// The formats and the frame see the pick through SelectedColumn and
// SelectedRow: the place of its (top-left) tile on the page now shown, -1
// in both when it is not on the page (or not on the page's grid: after a
// move by a byte) or when no tile is picked.
//
// Implemented in editor/editing/tile_pick.cpp.
#pragma once
#include <cstdint>

struct TilePick {
    bool picked = false;
    int32_t slot = 0;       // the format it was picked in
    int32_t height = 0;     // its tile height then
    int32_t tileBytes = 0;  // the bytes of one tile then
    int32_t offset = 0;     // where its bytes start in RomData
    // The block picked, in tiles: one across and one down for one tile.
    // The block's rows lie `columns` tiles apart.
    int32_t across = 1;
    int32_t down = 1;
    int32_t columns = 1;
};

extern TilePick PickedTile;

// A left press at screen point (x, y) of the tile area went to the current
// format's pick: the tile under the point becomes the pick, or, when the
// point lies beside the shown tiles (right of the last column, below the
// last row), the pick ends. With BlockTiles above 1 the block whose top-left
// tile that is becomes the pick, read into EditBlock.
void NoteTilePicked(int32_t x, int32_t y);

// The tile whose bytes start at `offset`, read in the current format,
// becomes the pick and is read into EditTile; the view stays where it is.
// Another view's way to a tile (a scene's, a map's) ends here: it picks one
// tile, so BlockTiles becomes 1.
void PickTileAtOffset(int32_t offset);

// B, and a Paste of another size: the grid takes `tiles` tiles each way
// (1, 2 or 4). While a tile is picked the pick becomes the block of that
// size from the same top-left tile, read anew from the ROM; the cells the
// old grid and the new one share keep what the old one held (painted or
// not), so nothing unstored is lost where they meet.
void ChangeBlockTiles(int32_t tiles);

// No tile is picked any more.
void EndTilePick();

// Once a frame, before the view is drawn: ends the pick when its tile is now
// read another way, and sets SelectedColumn and SelectedRow to its place on
// the page shown.
void FollowTilePick();

// The picked tile's size on the screen, for its frame (pixels).
int32_t PickedTileWidth();
int32_t PickedTileHeight();

// Where the page shown has the tiles of the pick: up to `most` places
// (column, row) into `places`; how many. None while nothing is picked.
struct TilePlace {
    int32_t column, row;
};
int PlacesOfPickedTiles(TilePlace* places, int most);

// Stores the edit grid (editor/editing/edit_grid.h) into the picked tiles'
// bytes with the format's store, each tile of a block into its own,
// whatever page is shown; the view stays as it was. Tiles of a block that
// start past the ROM's end are not stored. False when no tile is picked.
bool StoreGridIntoPick();
