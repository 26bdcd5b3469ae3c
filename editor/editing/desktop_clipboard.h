// The desktop's clipboard in the main view (platform/host/host_clipboard.h):
// Ctrl+C, and the menu's Copy, put the edit grid there for other programs,
// and Ctrl+V takes a picture from there into the grid.
//
// Implemented in editor/editing/desktop_clipboard.cpp.
#pragma once
#include <string>

// Copies the grid into kelp's own clipboard (as Copy always did), then puts
// it on the desktop's: as an indexed PNG of the grid's cells in the
// palette's colours as the display shows them (as kelptiles exports), and
// as text, each tile of the grid in the current format's bytes in
// hexadecimal, one tile a line. Where the host has no clipboard the copy
// stays kelp's alone; a clipboard that refuses it is named in a message.
void CopyToDesktopCommand();

// The picture on the desktop's clipboard becomes the grid's cells, shown at
// once and stored only by EDIT. It must be the grid's size; its colours are
// read as kelptiles' import reads a picture's (an indexed picture's indexes,
// or the first palette entry of each RGB colour, editor/editing/
// picture_indexes.h), and must be colours the format holds. Anything else
// (no clipboard, no picture on it, one too large or damaged, of another
// size, a colour not in the palette or above the format's highest) is told
// in a message box and leaves the grid as it was.
void PasteFromDesktopCommand();

// The text CopyToDesktopCommand puts there: what the format's store writes
// for each tile of the grid, "00 FF 3C ...", one line a tile (the tiles of
// a block left to right, then down), each line ended by a newline. The ROM
// is as it was afterwards: each tile is stored at the ROM's start, the bytes
// read back, and the ROM put back from a copy. Empty without memory for the
// copy.
std::string GridTilesText();
