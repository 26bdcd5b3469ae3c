// Drawing text: single glyphs, plain and formatted strings, and the wrapping
// text box.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>

#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"
#include "gfx/display/font.h"

namespace {

constexpr uint8_t LINE_FEED = '\n';
constexpr int64_t GLYPH_COLUMNS = 16;  // bits in a glyph row
constexpr uint8_t TAB = '\t';
constexpr int32_t TAB_SPACES = 3;

uint8_t CodeAt(const char* text, int32_t index)
{
    return static_cast<uint8_t>(text[index]);
}

// Row `row` of glyph `code` as stored: 16 bits, high byte first, the
// glyph's other rows after it.
const uint8_t* GlyphRowBytes(const Font* font, uint8_t code, int32_t row)
{
    return font->glyphs + (static_cast<size_t>(code) * font->glyphRows + row) * 2;
}

// The part of a glyph that lies on `image`: `count` rows from `rows` (as
// stored), the first from pixel (left, top) on; each row shifted left by
// `skipped` (the columns left of the image) and masked by `visible` (bit 15
// for the pixel at `left`).
struct ClippedGlyph {
    Image* image;
    int64_t left;
    int64_t top;
    const uint8_t* rows;
    int32_t count;
    uint32_t skipped;
    uint32_t visible;
};

// The set bits of a clipped glyph as pixels of `colour`, the lowest bit of
// a row first: the order makes no difference to one colour.
template <typename Pixel>
void PlotGlyph(const ClippedGlyph& glyph, uint32_t colour)
{
    uint8_t* at = PixelAddress(glyph.image, glyph.left, glyph.top, sizeof(Pixel));
    const size_t stride = static_cast<size_t>(glyph.image->width) * sizeof(Pixel);
    for (int32_t row = 0; row < glyph.count; ++row, at += stride) {
        const uint8_t* stored = glyph.rows + 2 * row;
        uint32_t bits = (uint32_t{stored[0]} << 8 | stored[1]) << glyph.skipped & glyph.visible;
        for (; bits; bits &= bits - 1)
            PixelFormat<Pixel>::Store(at + static_cast<size_t>(15 - std::countr_zero(bits)) * sizeof(Pixel),
                                      colour);
    }
}

using GlyphRoutine = void (*)(const ClippedGlyph& glyph, uint32_t colour);

const DepthTable<GlyphRoutine> GLYPH_ROUTINES = {
    PlotGlyph<uint8_t>, PlotGlyph<uint16_t>, PlotGlyph<uint16_t>, PlotGlyph<Pixel24>, PlotGlyph<uint32_t>,
};

struct DrawCharContext {
    Image* image;
    const Font* font;
    uint32_t colour;
};

void DrawVisitedChar(void* context, int32_t, uint8_t code, int32_t x, int32_t y, int32_t)
{
    auto* draw = static_cast<DrawCharContext*>(context);
    DrawChar(draw->image, draw->font, code, x, y, draw->colour);
}

}  // namespace

int32_t CharAdvance(const Font* font, uint8_t code)
{
    return (font->flags & FONT_FIXED) ? FONT_FIXED_ADVANCE : font->widths[code];
}

// Clipped as PutPixel clips each pixel, a glyph row at a time: the columns
// left of the image are shifted out, those right of it masked off.
void DrawChar(Image* image, const Font* font, uint8_t code, int32_t x, int32_t y, uint32_t colour)
{
    const GlyphRoutine* plot = SelectRoutines(GLYPH_ROUTINES, image);
    if (!plot)
        return;
    const int64_t skipped = x < 0 ? -int64_t{x} : 0;
    const int64_t left = int64_t{x} + skipped;
    const int64_t shown = image->width - left;
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + font->glyphRows, image->height);
    if (skipped >= GLYPH_COLUMNS || shown <= 0 || top >= bottom)
        return;
    const ClippedGlyph glyph = {
        .image = image,
        .left = left,
        .top = top,
        .rows = GlyphRowBytes(font, code, static_cast<int32_t>(top - y)),
        .count = static_cast<int32_t>(bottom - top),
        .skipped = static_cast<uint32_t>(skipped),
        .visible = shown >= GLYPH_COLUMNS ? 0xFFFFu : 0xFFFFu << (GLYPH_COLUMNS - shown) & 0xFFFFu,
    };
    (*plot)(glyph, colour);
}

void DrawText(Image* image, const Font* font, const char* text, int32_t x, int32_t y,
              uint32_t colour)
{
    int32_t column = x;
    for (int32_t i = 0; text[i]; ++i) {
        uint8_t code = CodeAt(text, i);
        if (code == LINE_FEED) {
            column = x;
            y += font->lineHeight;
            continue;
        }
        DrawChar(image, font, code, column, y, colour);
        column += CharAdvance(font, code);
    }
}

void PrintText(Image* image, const Font* font, const char* format, int32_t x, int32_t y,
               uint32_t colour, ...)
{
    char buffer[PRINT_TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, colour);
    // vsnprintf cuts at 255 characters and always terminates.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawText(image, font, buffer, x, y, colour);
}

// The steps are those of the box's layout rule, in order: stop below the
// box, line feeds, tabs, the character wrap, the word wrap (both may wrap
// before the same character), and drawing only what ends left of `right`.
void LayOutTextBox(const Font* font, const char* text, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint32_t flags, TextBoxVisitor visit, void* context)
{
    int32_t x = left;
    int32_t y = top;
    for (int32_t i = 0; text[i]; ++i) {
        uint8_t code = CodeAt(text, i);
        // The first character follows nothing, whatever lies before the text.
        bool afterSpace = i > 0 && IsTextSpace(CodeAt(text, i - 1));
        if (y + font->glyphRows > bottom)
            return;
        if (code == LINE_FEED) {
            x = left;
            y += font->lineHeight;
            continue;
        }
        if (code == TAB && (flags & TEXT_EXPAND_TABS)) {
            x += TAB_SPACES * font->widths[' '];
            continue;
        }
        int32_t advance = CharAdvance(font, code);
        if ((flags & TEXT_WRAP_CHARS) && x + advance >= right) {
            x = left;
            y += font->lineHeight;
            if (y + font->lineHeight >= bottom)
                return;
        }
        if ((flags & TEXT_WRAP_WORDS) && afterSpace && x + WordWidth(font, text + i) >= right) {
            x = left;
            y += font->lineHeight;
            if (y + font->lineHeight >= bottom)
                return;
        }
        if (x + advance < right)
            visit(context, i, code, x, y, advance);
        x += advance;
    }
}

void DrawTextBox(Image* image, const Font* font, const char* text, int32_t left, int32_t top,
                 int32_t right, int32_t bottom, uint32_t flags, uint32_t colour)
{
    DrawCharContext context{image, font, colour};
    LayOutTextBox(font, text, left, top, right, bottom, flags, DrawVisitedChar, &context);
}
