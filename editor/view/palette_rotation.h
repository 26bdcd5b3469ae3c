// The palette's rotation: the ' and ; keys turn EditorPalette by 16 entries
// and count it in PaletteRotation, so that tiles of 16 colours can be seen
// in each row of the palette in turn. The rotation is how the palette is
// viewed, not what it holds: the palette itself is what PAL 0 shows, and
// that is what the edit history records (editor/editing/edit_history.h), so
// a turn is no change to undo and nothing to save.
// Implemented in editor/view/palette_rotation.cpp.
#pragma once
#include "gfx/io/palette.h"

// The palette's rotation keys turn it by this many entries.
constexpr int PALETTE_ROTATION_STEP = 16;

// The ' and ; keys: rotate EditorPalette by 16 entries, left moving entry 16
// to 0 (and 0-15 to 240-255), right moving entry 0 to 16 (and 240-255 to
// 0-15), and count it in PaletteRotation (an 8-bit count: it wraps). Both
// then show it (ShowEditorPalette).
void RotatePaletteLeft();
void RotatePaletteRight();

// Loads EditorPalette into the hardware palette and brings the pointer and
// the GUI colours in line with it.
void ShowEditorPalette();

// The palette as PAL 0 shows it: EditorPalette turned back by
// PaletteRotation. Entry i of EditorPalette is entry i + PaletteRotation
// (modulo 256) of it.
void ReadUnrotatedPalette(Palette palette);
// Makes `palette` the palette as PAL 0 shows it, keeping the rotation:
// EditorPalette becomes it turned by PaletteRotation, and is shown.
void ShowUnrotatedPalette(const Palette palette);
