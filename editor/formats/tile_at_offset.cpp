// One tile of any format reached by its offset in the ROM, through the
// format's own pick and store (editor/formats/tile_format.h).
#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"

void PickTileAt(int slot, int32_t offset, uint8_t* tile)
{
    RomOffset = offset;
    std::memset(tile, 0, EDIT_TILE_SIZE);
    FormatTable[slot].pick(0, 0, tile);
}

void StoreTileAt(int slot, int32_t offset, const uint8_t* tile)
{
    const TileFormat& format = FormatTable[slot];
    RomOffset = offset;
    if (IsBuiltinSlot(slot)) {
        SelectedColumn = 0;
        SelectedRow = 0;
    } else {
        uint8_t picked[EDIT_TILE_SIZE] = {};
        format.pick(0, 0, picked);
    }
    format.store(tile);
}
