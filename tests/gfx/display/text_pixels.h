// Test support for the font and text tests: the pixels a glyph should set,
// read straight from the glyph table's bytes (rows high byte first, bit 15
// leftmost), and the pixels an 8-bit image holds in one colour, both as sets
// of points, so a test compares what was drawn with an expectation that does
// not go through the library's drawing.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/display/font.h"
#include "gfx/display/image.h"

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// Row `row` of glyph `code` as stored.
inline uint32_t StoredRow(const Font* font, int code, int row)
{
    const uint8_t* at = font->glyphs + (code * font->glyphRows + row) * 2;
    return uint32_t{at[0]} << 8 | at[1];
}

// The points glyph `code` sets with its top-left corner at (x, y), kept to
// those inside a width x height image.
inline Points GlyphPoints(const Font* font, int code, int x, int y, int width = 1 << 20,
                          int height = 1 << 20)
{
    Points points;
    for (int row = 0; row < font->glyphRows; ++row)
        for (int column = 0; column < 16; ++column)
            if (StoredRow(font, code, row) & (0x8000u >> column)) {
                int px = x + column, py = y + row;
                if (px >= 0 && px < width && py >= 0 && py < height)
                    points.insert({px, py});
            }
    return points;
}

inline void AddPoints(Points* into, const Points& more)
{
    into->insert(more.begin(), more.end());
}

// Every point of an 8-bit image that holds `colour`.
inline Points PointsInColour(const Image* image, uint8_t colour)
{
    Points points;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (image->pixels[y * image->width + x] == colour)
                points.insert({x, y});
    return points;
}

// A 8-row font of our own whose glyphs the tests choose: every glyph blank
// unless set with SetGlyph. Made and freed through the library.
struct ScratchFont {
    ScratchFont() : font(CreateFont()) {}
    ~ScratchFont() { DestroyFont(font); }
    ScratchFont(const ScratchFont&) = delete;
    ScratchFont& operator=(const ScratchFont&) = delete;

    // Rows given top first, as 16-bit values.
    void SetGlyph(int code, const std::vector<uint16_t>& rows)
    {
        for (size_t row = 0; row < rows.size(); ++row) {
            font->glyphs[(code * font->glyphRows + static_cast<int>(row)) * 2] =
                static_cast<uint8_t>(rows[row] >> 8);
            font->glyphs[(code * font->glyphRows + static_cast<int>(row)) * 2 + 1] =
                static_cast<uint8_t>(rows[row]);
        }
    }

    Font* font;
};
