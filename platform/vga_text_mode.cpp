// Mode 03h as the card shows it: 80 x 25 cells of 8 x 16 pixels, each the
// glyph of its character in its attribute's foreground on its background.
//
//   attribute  bits 0-3  foreground, one of the 16 text colours
//              bits 4-7  background; bit 7 is a bright background, as the
//                        attribute controller shows it with blinking off
//   cursor     the BIOS data area's shape (start line in bits 8-12 of the
//              word, end line in bits 0-4, bit 13 hides it), counted in
//              the eight lines of a CGA cell, so on the 16 rows of this
//              cell each line stands for two; a start below the end shows
//              no cursor
//
// The cells live in the first megabyte (platform/text_screen.h) and the
// console writes them directly, so this reader keeps a copy of what it drew
// and draws again only when they or the cursor changed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text_screen.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "platform/vga_text_font.h"

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr uint32_t PITCH = TEXT_PICTURE_WIDTH * PIXEL_BYTES;
constexpr int TEXT_COLOR_COUNT = 16;
constexpr int CGA_CELL_LINES = 8;
constexpr uint8_t CURSOR_LINE_MASK = 0x1F;

// Red, green and blue of each text colour, in the DAC's six bits.
constexpr DacColor TEXT_COLORS[TEXT_COLOR_COUNT] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},  // black blue green cyan
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},  // red magenta brown grey
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},  // the bright ones
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

// What was drawn last.
struct DrawnScreen {
    bool drawn = false;
    TextCell cells[TEXT_SCREEN_CELLS];
    TextCursor cursor;
    uint16_t shape;
};
DrawnScreen Drawn;

// The picture, allocated once and never freed: a back end may still show it
// from an exit handler.
uint8_t* Pixels()
{
    static auto* pixels = static_cast<uint8_t*>(std::calloc(size_t{PITCH} * TEXT_PICTURE_HEIGHT, 1));
    if (!pixels) {
        std::fputs("No memory for the text mode's picture.\n", stderr);
        std::abort();
    }
    return pixels;
}

void StorePixel(uint8_t* at, uint32_t rgb)
{
    at[0] = static_cast<uint8_t>(rgb);
    at[1] = static_cast<uint8_t>(rgb >> 8);
    at[2] = static_cast<uint8_t>(rgb >> 16);
    at[3] = 0;
}

// The pixel rows of the cell that the cursor of `shape` covers: [first, last].
bool CursorRows(uint16_t shape, int* first, int* last)
{
    const int start = shape >> 8 & CURSOR_LINE_MASK;
    const int end = shape & CURSOR_LINE_MASK;
    if (start > end || start >= CGA_CELL_LINES)
        return false;
    *first = start * 2;
    *last = end >= CGA_CELL_LINES ? TEXT_FONT_ROWS - 1 : end * 2 + 1;
    return true;
}

void DrawCell(int column, int row, TextCell cell, bool cursorHere, int cursorFirst, int cursorLast)
{
    const uint32_t foreground = TextModeColor(cell.attribute & 0x0F);
    const uint32_t background = TextModeColor(cell.attribute >> 4);
    uint8_t* corner = Pixels() + size_t{PITCH} * (row * TEXT_FONT_ROWS) + column * TEXT_FONT_COLUMNS * PIXEL_BYTES;
    for (int y = 0; y < TEXT_FONT_ROWS; ++y) {
        uint8_t bits = TEXT_FONT_GLYPHS[cell.character][y];
        if (cursorHere && y >= cursorFirst && y <= cursorLast)
            bits = 0xFF;
        uint8_t* at = corner + size_t{PITCH} * y;
        for (int x = 0; x < TEXT_FONT_COLUMNS; ++x, at += PIXEL_BYTES)
            StorePixel(at, (bits << x & 0x80) ? foreground : background);
    }
}

bool SameAsDrawn(const TextCell* cells, const TextCursor& cursor, uint16_t shape)
{
    return Drawn.drawn && std::memcmp(Drawn.cells, cells, sizeof Drawn.cells) == 0 && Drawn.cursor == cursor &&
           Drawn.shape == shape;
}

void DrawScreen()
{
    const TextCell* cells = TextScreenCells();
    const TextCursor cursor = TextScreenCursor();
    const uint16_t shape = TextCursorShape();
    if (SameAsDrawn(cells, cursor, shape))
        return;
    int cursorFirst = 0, cursorLast = -1;
    const bool cursorShown = cursor.visible && CursorRows(shape, &cursorFirst, &cursorLast);
    for (int row = 0; row < TEXT_SCREEN_ROWS; ++row)
        for (int column = 0; column < TEXT_SCREEN_COLUMNS; ++column)
            DrawCell(column, row, cells[row * TEXT_SCREEN_COLUMNS + column],
                     cursorShown && cursor.column == column && cursor.row == row, cursorFirst, cursorLast);
    std::memcpy(Drawn.cells, cells, sizeof Drawn.cells);
    Drawn.cursor = cursor;
    Drawn.shape = shape;
    Drawn.drawn = true;
    CountVideoMemoryChange();
}

}  // namespace

uint32_t TextModeColor(int index)
{
    return ShownDacColor(TEXT_COLORS[index & (TEXT_COLOR_COUNT - 1)]);
}

bool DisplayedTextPicture(VideoPicture* picture)
{
    if (VideoMode() != VIDEO_MODE_TEXT)
        return false;
    DrawScreen();
    *picture = {
        .width = TEXT_PICTURE_WIDTH,
        .height = TEXT_PICTURE_HEIGHT,
        .depth = 32,
        .pitch = PITCH,
        .pixels = Pixels(),
    };
    return true;
}
