// export and import on a packed block (--compression): the block at
// --offset opens as the ROM (editor/packed/packed_block.h), so the sheet is
// its unpacked bytes from their first; import puts it back, packed, into the
// room the old block had, before the ROM is written.
//
// Implemented in kelptiles/packing/sheet_block.cpp.
#pragma once
#include "kelptiles/tiles_options.h"

// Opens the block that `options` names; `sheet` gets the options for the
// sheet, its offset the block's first byte. 0, or TILES_FAILED after saying
// why there is no block there (and where in it the fault is).
int OpenSheetBlock(const TilesOptions& options, TilesOptions* sheet);

// For import, once the tiles are stored: when any changed, packs the block
// back into the ROM in memory if it fits and says so (a dry run: what it
// would pack into), else refuses, saying how much room it needs, the ROM as
// it was. The ROM shows again either way. 0, or TILES_FAILED. Nothing
// without an open block.
int PutSheetBlockBack(const TilesOptions& options, bool changed);
