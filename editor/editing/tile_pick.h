// The picked tile. A pick names a tile of the ROM by where its bytes start
// and how they are read (the format, its tile height, the bytes a tile
// takes), not by a place on the screen: the view may move, Goto jump, the
// columns change and the palette turn while the tile stays picked, and EDIT
// stores into its bytes wherever it is shown, or when it is not shown at
// all. Reading those bytes another way ends the pick: another format,
// another height, or a format whose tiles changed size (an extension's own
// key may do that).
//
// The formats and the frame see the pick through SelectedColumn and
// SelectedRow: the place of its tile on the page now shown, -1 in both when
// it is not on the page (or not on the page's grid: after a move by a byte)
// or when no tile is picked.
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
    // The block picked, in tiles: one across and one down. A larger pick
    // grows these; the block's rows then lie a line of tiles apart.
    int32_t across = 1;
    int32_t down = 1;
};

extern TilePick PickedTile;

// A left press at screen point (x, y) of the tile area went to the current
// format's pick: the tile under the point becomes the pick, or, when the
// point lies beside the shown tiles (right of the last column, below the
// last row), the pick ends.
void NoteTilePicked(int32_t x, int32_t y);

// The tile whose bytes start at `offset`, read in the current format,
// becomes the pick and is read into EditTile; the view stays where it is.
// Another view's way to a tile (a scene's, a map's) ends here.
void PickTileAtOffset(int32_t offset);

// No tile is picked any more.
void EndTilePick();

// Once a frame, before the view is drawn: ends the pick when its tile is now
// read another way, and sets SelectedColumn and SelectedRow to its place on
// the page shown.
void FollowTilePick();

// The picked tile's size on the screen, for its frame (pixels).
int32_t PickedTileWidth();
int32_t PickedTileHeight();

// Stores `tile` (256 bytes, 16 a row) into the picked tile's bytes with the
// format's store, whatever page is shown; the view stays as it was. False
// when no tile is picked.
bool StoreIntoPickedTile(const uint8_t* tile);
