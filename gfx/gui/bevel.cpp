/*
 * Draws four one-pixel lines into Screen; the far row and column sit at size minus 1, so they stay
 * inside the rectangle.
 */
#include "gfx/gui/bevel.h"

#include "gfx/display/draw.h"
#include "gfx/display/image.h"

void DrawBevel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t topLeft,
               uint32_t bottomRight)
{
    DrawHLine(Screen, x, y, width, topLeft);
    DrawVLine(Screen, x, y, height, topLeft);
    DrawHLine(Screen, x, y + height - 1, width, bottomRight);
    DrawVLine(Screen, x + width - 1, y, height, bottomRight);
}
