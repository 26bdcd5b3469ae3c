// P: the palette read from the ROM, where games keep their colours as the
// console's 15-bit words (editor/palettes/snes_color.h), two bytes each, low
// byte first.
// Implemented in editor/editing/rom_palette.cpp.
#pragma once

// The words at RomOffset become the colours the tiles of the current format
// show: as many as it has colours (16 for 4BPP: the palette's row the tiles
// are shown in; 4 for 2BPP; all 256 for 8BPP and MODE7), into entries 0 on
// of EditorPalette as the view shows it, the rotation kept. One change to
// undo, as a Load Pal is. Near the ROM's end the words there are read and
// the other entries keep their colours, and a message says so; with no
// whole word left nothing changes and a message says why.
void PaletteFromRomCommand();
