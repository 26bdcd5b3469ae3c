#include "demos/test_pattern.h"

#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t BLUE = 1;
constexpr uint8_t GREEN = 2;
constexpr uint8_t CYAN = 3;
constexpr uint8_t RED = 4;
constexpr uint8_t MAGENTA = 5;
constexpr uint8_t YELLOW = 6;
constexpr uint8_t WHITE = 7;
constexpr uint8_t PURE_COLOURS = 8;
constexpr int IMAGE_SIZE = 64;
constexpr int MARGIN = 8;

// Palette entry `index` as a pixel value of the current depth, as DrawImage
// converts a palettized image.
uint32_t PixelOf(const Palette palette, uint8_t index)
{
    const PaletteEntry& p = palette[index];
    switch (ScreenDepth) {
    case 8:
        return index;
    case 15:
        return uint32_t{p.red} >> 3 << 10 | uint32_t{p.green} >> 3 << 5 | uint32_t{p.blue} >> 3;
    case 16:
        return uint32_t{p.red} >> 3 << 11 | uint32_t{p.green} >> 2 << 5 | uint32_t{p.blue} >> 3;
    default:
        return uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue;
    }
}

// Seven bars of the pure colours with black framed in white at the end.
void DrawBars(const Palette palette, int top, int height)
{
    static constexpr uint8_t ORDER[] = {WHITE, YELLOW, CYAN, GREEN, MAGENTA, RED, BLUE, BLACK};
    int width = (Screen->width - 2 * MARGIN) / 8;
    for (int i = 0; i < 8; ++i)
        FillRect(Screen, MARGIN + i * width, top, width, height, PixelOf(palette, ORDER[i]));
    DrawRect(Screen, MARGIN + 7 * width, top, width, height, PixelOf(palette, WHITE));
}

// Lines from the middle of the lower half's left edge to points along the
// right side, in turning colours.
void DrawFan(const Palette palette, int top, int bottom)
{
    int fromX = MARGIN;
    int fromY = (top + bottom) / 2;
    int toX = Screen->width / 2;
    for (int i = 0; i <= 16; ++i) {
        int toY = top + (bottom - top) * i / 16;
        DrawLine(Screen, fromX, fromY, toX, toY, PixelOf(palette, static_cast<uint8_t>(1 + i % 7)));
    }
}

// Squares inside one another, each a pixel colour further round.
void DrawNestedRects(const Palette palette, int left, int top, int size)
{
    for (int i = 0; 2 * i * 4 < size; ++i)
        DrawRect(Screen, left + i * 4, top + i * 4, size - 8 * i, size - 8 * i,
                 PixelOf(palette, static_cast<uint8_t>(1 + i % 7)));
}

// A 64 x 64 palettized picture of the ramp, drawn through DrawImage as
// often as it fits into the area from (left, top) to (right, bottom), and
// at least once at its top left.
void DrawRamps(const Palette palette, int left, int top, int right, int bottom)
{
    Image* image = CreateImage(IMAGE_SIZE, IMAGE_SIZE, 8);
    if (!image)
        return;
    for (int i = 0; i < 256; ++i)
        image->palette[i] = palette[i];
    for (int y = 0; y < IMAGE_SIZE; ++y)
        for (int x = 0; x < IMAGE_SIZE; ++x)
            image->pixels[y * IMAGE_SIZE + x] = static_cast<uint8_t>(PURE_COLOURS + (x * 2 + y * 2) % 248);
    constexpr int CELL = IMAGE_SIZE + MARGIN;
    for (int y = top; y == top || y + IMAGE_SIZE <= bottom; y += CELL)
        for (int x = left; x == left || x + IMAGE_SIZE <= right; x += CELL)
            DrawImage(Screen, image, x, y, BLACK);
    DestroyImage(image);
}

}  // namespace

void TestPatternPalette(Palette palette)
{
    for (int i = 0; i < PURE_COLOURS; ++i)
        palette[i] = {static_cast<uint8_t>(i & 1 ? 255 : 0), static_cast<uint8_t>(i & 2 ? 255 : 0),
                      static_cast<uint8_t>(i & 4 ? 255 : 0), 0};
    for (int i = PURE_COLOURS; i < 256; ++i) {
        int step = i - PURE_COLOURS;
        palette[i] = {static_cast<uint8_t>(255 - step), static_cast<uint8_t>(step * 2 % 256),
                      static_cast<uint8_t>(step), 0};
    }
}

void DrawTestPattern(const char* label)
{
    Palette palette;
    TestPatternPalette(palette);
    if (ScreenDepth == 8)
        SetPalette(palette);
    ClearScreen();
    const int width = Screen->width;
    const int height = Screen->height;
    DrawRect(Screen, 0, 0, width, height, PixelOf(palette, WHITE));
    int barsHeight = height / 5;
    DrawBars(palette, MARGIN, barsHeight);
    int textTop = MARGIN + barsHeight + 4;
    DrawText(Screen, TextFont, label, MARGIN, textTop, PixelOf(palette, WHITE));
    int lowerTop = textTop + 14 + 4;
    int lowerBottom = height - MARGIN - 1;
    DrawFan(palette, lowerTop, lowerBottom);
    int square = lowerBottom - lowerTop + 1;
    if (square > width / 4)
        square = width / 4;
    int rectsLeft = width / 2 + MARGIN;
    DrawNestedRects(palette, rectsLeft, lowerTop, square);
    DrawRamps(palette, rectsLeft + square + MARGIN, lowerTop, width - MARGIN, lowerBottom);
}
