// Text drawn with a highlighted stretch, as the text field shows its
// selection. Implemented in gfx/gui/text_selection.cpp.
#pragma once
#include <cstdint>

#include "gfx/display/font.h"
#include "gfx/display/image.h"

// Lays out and draws the text exactly as DrawTextBox does with the same
// arguments, and fills the cell of every drawn character whose index lies
// from the smaller of selectionA and selectionB up to, not including, the
// larger (its advance wide, the font's lineHeight high) with GuiKhaki just
// before drawing it. Characters that are not drawn get no highlight.
void DrawTextSelection(Image* image, const Font* font, const char* text, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, int32_t selectionA,
                       int32_t selectionB, uint32_t flags, uint32_t colour);
