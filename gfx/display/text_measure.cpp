// Measuring text for layout: word and line widths, and where word wrapping
// breaks lines. The wrap rule is the text box's: only a space character
// followed by a word that would reach the right edge (the full width of the
// word, and reaching is enough) breaks the line.
#include "gfx/display/font.h"

namespace {

constexpr uint8_t LINE_FEED = '\n';

uint8_t CodeAt(const char* text, int32_t index)
{
    return static_cast<uint8_t>(text[index]);
}

// Whether the word starting at `index` goes to a new line when the line
// already holds `x` pixels. The first character of the text follows nothing.
bool WrapsBefore(const Font* font, const char* text, int32_t index, int32_t x, int32_t width)
{
    return index > 0 && IsTextSpace(CodeAt(text, index - 1)) &&
           x + WordWidth(font, text + index) >= width;
}

}  // namespace

int32_t WordWidth(const Font* font, const char* text)
{
    if (!text[0])
        return 0;
    int32_t width = font->widths[CodeAt(text, 0)];
    for (int32_t i = 1; text[i] && !IsTextSpace(CodeAt(text, i)); ++i)
        width += font->widths[CodeAt(text, i)];
    return width;
}

int32_t LineWidth(const Font* font, const char* text)
{
    int32_t width = 0;
    for (int32_t i = 0; text[i] && CodeAt(text, i) != LINE_FEED; ++i)
        width += font->widths[CodeAt(text, i)];
    return width;
}

int32_t FitChars(const Font* font, const char* text, int32_t lines, int32_t width)
{
    int32_t fitted = 0;
    int32_t x = 0;
    for (int32_t i = 0; text[i] && lines > 0; ++i) {
        uint8_t code = CodeAt(text, i);
        if (code == LINE_FEED) {
            x = 0;
            ++fitted;
            --lines;
            continue;
        }
        if (WrapsBefore(font, text, i, x, width)) {
            x = 0;
            if (--lines == 0)
                return fitted;
        }
        x += CharAdvance(font, code);
        ++fitted;
    }
    return fitted;
}

// A word wrapped before character `count` itself puts that character on the
// next line, so the wrap test is made for it too: the line counted is the
// one where FitChars says that character starts, and a caret at the start of
// a wrapped line is on that line.
int32_t CountWrapLines(const Font* font, const char* text, int32_t count, int32_t width)
{
    int32_t breaks = 0;
    int32_t x = 0;
    int32_t i = 0;
    for (; i < count && text[i]; ++i) {
        uint8_t code = CodeAt(text, i);
        if (code == LINE_FEED) {
            x = 0;
            ++breaks;
            continue;
        }
        if (WrapsBefore(font, text, i, x, width)) {
            x = 0;
            ++breaks;
        }
        x += CharAdvance(font, code);
    }
    bool charactersGoOn = i == count && text[i] && CodeAt(text, i) != LINE_FEED;
    if (charactersGoOn && WrapsBefore(font, text, i, x, width))
        ++breaks;
    return breaks;
}
