// The pointer image: an arrow with a light body and a dark outline, in
// colours picked to show on the current screen.
#include <array>

#include "gfx/display/draw.h"
#include "gfx/input/mouse.h"
#include "gfx/io/palette.h"

namespace {

// '.' transparent (colour 0), 'L' light, 'D' dark; the tip is the top left.
constexpr std::array<const char*, MOUSE_CURSOR_HEIGHT> ARROW = {
    "D.........", "DD........", "DLD.......", "DLLD......", "DLLLD.....", "DLLLLD....",
    "DLLLLLD...", "DLLLLLLD..", "DLLLLLLLD.", "DLLLLLDDDD", "DLLDLLD...", "DLD.DLLD..",
    "DD..DLLD..", ".....DLLD.", ".....DLLD.", "......DDD.",
};

struct CursorColors {
    uint32_t light;
    uint32_t dark;
};

// At 8 bits the nearest palette entries to white and black; black must not
// be index 0, the transparent colour, so then a dark grey, then index 1.
CursorColors PaletteColors(Image* cursor)
{
    GetPalette(cursor->palette);
    CursorColors colors{};
    colors.light = FindColor(cursor->palette, 255, 255, 255);
    colors.dark = FindColor(cursor->palette, 0, 0, 0);
    if (colors.dark == 0)
        colors.dark = FindColor(cursor->palette, 32, 32, 32);
    if (colors.dark == 0)
        colors.dark = 1;
    return colors;
}

CursorColors DepthColors(Image* cursor)
{
    switch (cursor->depth) {
    case 8:
        return PaletteColors(cursor);
    case 15:
        return {0x7FFF, 0x0421};
    case 16:
        return {0xFFFF, 0x0841};
    case 24:
    case 32:
        return {0xFFFFFF, 0x080808};
    }
    return {0xFFFFFFFF, 0xFFFFFFFF};
}

}  // namespace

void UpdateMouseCursor()
{
    // Nothing to paint before an installation made the image, or when it was
    // made without a graphics mode (depth 0 has no pixels).
    if (!MouseCursor || !MouseCursor->pixels)
        return;
    CursorColors colors = DepthColors(MouseCursor);
    for (int row = 0; row < MOUSE_CURSOR_HEIGHT; ++row) {
        for (int column = 0; column < MOUSE_CURSOR_WIDTH; ++column) {
            char cell = ARROW[row][column];
            uint32_t colour = cell == 'L' ? colors.light : cell == 'D' ? colors.dark : 0;
            PutPixel(MouseCursor, column, row, colour);
        }
    }
}
