// Drawing text: single glyphs, plain and formatted strings, and the wrapping
// text box.
#include <cstdarg>
#include <cstdio>

#include "gfx/display/draw.h"
#include "gfx/display/font.h"

namespace {

constexpr uint8_t LINE_FEED = '\n';
constexpr uint8_t TAB = '\t';
constexpr int32_t TAB_SPACES = 3;

uint8_t CodeAt(const char* text, int32_t index)
{
    return static_cast<uint8_t>(text[index]);
}

// Row `row` of glyph `code`: 16 bits stored high byte first.
uint32_t GlyphRow(const Font* font, uint8_t code, int32_t row)
{
    const uint8_t* at = font->glyphs + (static_cast<size_t>(code) * font->glyphRows + row) * 2;
    return uint32_t{at[0]} << 8 | at[1];
}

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

void DrawChar(Image* image, const Font* font, uint8_t code, int32_t x, int32_t y, uint32_t colour)
{
    for (int32_t row = 0; row < font->glyphRows; ++row) {
        uint32_t bits = GlyphRow(font, code, row);
        for (int32_t column = 0; bits; ++column, bits = (bits << 1) & 0xFFFF)
            if (bits & 0x8000)
                PutPixel(image, x + column, y + row, colour);
    }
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
