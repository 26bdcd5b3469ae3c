// kelp's view of a packed block (editor/packed/packed_block.h): `U` opens
// the block at the offset shown, in the compression chosen from a list, and
// the view works on its unpacked bytes as on a ROM; `U` again, or Esc, packs
// it and puts it back into the ROM in memory, as one change, and shows the
// ROM at the block's offset. The block has an edit history of its own while
// it is open; the ROM's waits aside, and both count for the unsaved state.
//
// Implemented in editor/packed/packed_view.cpp.
#pragma once

// The `U` key: opens a block (a message box says why there is none at the
// offset), or leaves the open one.
void PackedBlockKey();

// Packs the open block back into the ROM and shows the ROM at its offset.
// When it does not fit, a message box gives both sizes and the block stays
// open: false. Unchanged, it closes without touching the ROM. True when no
// block is open.
bool LeavePackedBlock();

// Save while a block is open (the question asked): packs the block into the
// ROM first, then writes the ROM, the block staying open. False, with a
// message box, when the block does not fit or the ROM cannot be written.
bool SavePackedRom();

// The first and third status lines while a block is open: the block's ROM
// offset beside the offset within it, and the tile height (the width gives
// way); the format's name and the compression's.
void DrawPackedOffsetLine();
void DrawPackedFormatLine();
