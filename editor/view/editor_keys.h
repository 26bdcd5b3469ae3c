// The main view's keyboard step, run at the end of every frame: any key
// typed since the last frame ends the tile selection (but Esc and the keys
// of undo and redo); then the held-key table is polled in a fixed order and
// the first held key acts (movement by tile, line, page or byte, the format
// keys, columns, height, palette rotation, a packed block's U, undo and
// redo, the format's own keys, Esc, which in a packed block leaves it). The
// offset is then kept in the ROM and the two painting colours in the
// format's range.
// Implemented in editor/view/editor_keys.cpp.
#pragma once

// 0 when Esc was pressed and released (or the host asked the program to
// end) and the program may end (editor/view/quit_question.h), else 1.
// Called only at the end of EditorFrame.
int EditorKeys();

// The palette's rotation keys turn it by this many entries.
constexpr int PALETTE_ROTATION_STEP = 16;

// The ' and ; keys: rotate EditorPalette by 16 entries, left moving entry 16
// to 0 (and 0-15 to 240-255), right moving entry 0 to 16 (and 240-255 to
// 0-15), and count it in PaletteRotation (an 8-bit count: it wraps). Both
// then load it into the hardware palette and bring the pointer and the GUI
// colours in line with it.
void RotatePaletteLeft();
void RotatePaletteRight();

// Keeps RomOffset within 0 .. RomSize - pageBytes(). A ROM smaller than one
// page has no such offset; it stays at 0 and the view shows what there is.
void ClampRomOffset();
