// Font records, the font slots and loading glyphs from a file.
#include "gfx/display/font.h"

#include <cstring>

#include "gfx/display/error.h"
#include "gfx/io/stream.h"
#include "platform/memory.h"

Font* TextFont = &FixedFont;
Font* FieldFont = &FixedFont;
Font* ButtonFont = &PropFont;

namespace {

// Line height, rows and advances of a font whose table has 8-row glyphs.
void ResetToEightRows(Font* font)
{
    font->lineHeight = FONT_DEFAULT_ROWS;
    font->glyphRows = FONT_DEFAULT_ROWS;
    std::memset(font->widths, FONT_FIXED_ADVANCE, sizeof font->widths);
}

void FreeOwnGlyphs(Font* font)
{
    if (!(font->flags & FONT_FOREIGN_GLYPHS))
        FreeMemory(font->glyphs);
}

}  // namespace

// The table starts blank, so glyphs the caller leaves unset draw nothing
// rather than whatever the heap held.
Font* CreateFont()
{
    auto* font = static_cast<Font*>(AllocateMemory(sizeof(Font)));
    if (!font) {
        RaiseError(ERROR_MEMORY, "Not enough memory for new Font().");
        return nullptr;
    }
    font->glyphs = static_cast<uint8_t*>(AllocateMemory(FONT_DEFAULT_TABLE_SIZE));
    if (!font->glyphs) {
        FreeMemory(font);
        RaiseError(ERROR_MEMORY, "Not enough memory for new Font().");
        return nullptr;
    }
    std::memset(font->glyphs, 0, FONT_DEFAULT_TABLE_SIZE);
    ResetToEightRows(font);
    font->flags = 0;
    return font;
}

void DestroyFont(Font* font)
{
    if (!font)
        return;
    FreeOwnGlyphs(font);
    FreeMemory(font);
}

void SetFontData(Font* font, uint8_t* glyphs)
{
    FreeOwnGlyphs(font);
    font->glyphs = glyphs;
    ResetToEightRows(font);
    font->flags |= FONT_FOREIGN_GLYPHS;
}

Font* LoadFont(const char* name)
{
    STREAM* stream = stream_open(name, "rb");
    if (!stream)
        return nullptr;
    Font* font = CreateFont();
    if (font)
        stream_read(font->glyphs, 1, FONT_FILE_SIZE, stream);
    stream_close(stream);
    return font;
}
