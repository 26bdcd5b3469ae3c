// The one-pixel bevelled edge that windows, buttons, fields and scroll bar
// parts share. Implemented in gfx/gui/bevel.cpp.
#pragma once
#include <cstdint>

// Draws the edge of the rectangle into Screen: the top and left edges in
// `topLeft`, then the bottom and right edges in `bottomRight`, so the two
// far corners take the second colour. A raised edge is light then dark, a
// sunken or pressed one the other way round.
void DrawBevel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t topLeft,
               uint32_t bottomRight);
