// Bitmap fonts and text output. Text is drawn pixel by pixel in one colour
// with a transparent background, each set bit of a glyph through PutPixel,
// so every glyph is clipped to the target image. Besides plain drawing there
// is a boxed, wrapping variant for the window toolkit, a printf-style one for
// status lines, and the measurements that lay out wrapped text.
//
// A glyph table holds 256 glyphs in code order; glyph c starts at byte
// c x glyphRows x 2. Each glyph is glyphRows rows, top row first, each row a
// 16-bit value stored high byte first whose most significant bit is the
// leftmost pixel. A glyph's advance (widths) is independent of its bits.
//
// Character codes are unsigned bytes everywhere. For wrapping, the space
// characters are 9, 10, 11, 12, 13 and 32; nothing from 128 up is a space.
//
// Implemented in font.cpp (records, slots, loading), text_draw.cpp (drawing)
// and text_measure.cpp (measuring); the built-in fonts are generated into
// glyphs_fixed.cpp and glyphs_prop.cpp by tools/make_glyph_tables.py.
#pragma once
#include <cstdint>

#include "gfx/display/image.h"

// Font flags.
// The glyph table belongs to somebody else and is not freed with the font.
constexpr uint32_t FONT_FOREIGN_GLYPHS = 0x01;
// Every character advances 8 pixels in drawing and in DrawTextBox, FitChars
// and CountWrapLines, whatever widths says.
constexpr uint32_t FONT_FIXED = 0x02;

// DrawTextBox flags; other bits are ignored.
constexpr uint32_t TEXT_WRAP_CHARS = 0x01;   // wrap before a character that would not fit
constexpr uint32_t TEXT_WRAP_WORDS = 0x02;   // wrap before a word that would not fit
constexpr uint32_t TEXT_EXPAND_TABS = 0x04;  // a tab advances three space widths, drawing nothing

constexpr int FONT_GLYPH_COUNT = 256;
constexpr int FONT_FIXED_ADVANCE = 8;
// CreateFont's glyph table: 256 glyphs of 8 rows of 2 bytes.
constexpr int FONT_DEFAULT_ROWS = 8;
constexpr int FONT_DEFAULT_TABLE_SIZE = FONT_GLYPH_COUNT * FONT_DEFAULT_ROWS * 2;
// LoadFont reads at most this much: the 8-row glyphs of codes 0-127.
constexpr int FONT_FILE_SIZE = 2048;
// PrintText formats into a buffer of this size (255 characters and the NUL).
constexpr int PRINT_TEXT_BUFFER_SIZE = 256;

struct Font {
    int32_t lineHeight;            // pixels from one text line to the next
    int32_t glyphRows;             // rows in every glyph
    uint8_t widths[FONT_GLYPH_COUNT];  // advance of each character code
    uint32_t flags;                // FONT_FOREIGN_GLYPHS, FONT_FIXED
    uint8_t* glyphs;               // the glyph table
};

// The two fonts built into the program: static data whose glyph tables are
// foreign, never freed. FixedFont: 8 x 13 glyphs, every advance 8, line
// height 14. PropFont: up to 16 x 14 glyphs, an advance per character, line
// height 14.
extern Font FixedFont;
extern Font PropFont;

// The font slots, read whenever text is drawn, so an application can restyle
// the toolkit by pointing them elsewhere; the library never changes them.
extern Font* TextFont;    // labels, list boxes, windows, selectors (FixedFont)
extern Font* FieldFont;   // text fields, status lines, menu labels (FixedFont)
extern Font* ButtonFont;  // push buttons (PropFont)

// A font with an unfilled 4096-byte glyph table (256 glyphs of 8 rows), line
// height 8, 8 rows, every advance 8, no flags. Null after "Not enough memory
// for new Font()." when either allocation fails; nothing stays allocated.
Font* CreateFont();
// Frees the glyph table unless it is foreign, then the record. A null font is
// ignored.
void DestroyFont(Font* font);
// Makes the font show the caller's glyph table: frees its own table unless it
// is foreign already, stores `glyphs`, resets line height and rows to 8 and
// every advance to 8, and marks the table foreign.
void SetFontData(Font* font, uint8_t* glyphs);
// A CreateFont font whose table starts with up to 2048 bytes read from the
// start of the file (the glyphs of codes 0-127). Null when the file cannot
// be opened (the stream layer's "File `%s' not found.") or memory runs out.
Font* LoadFont(const char* name);

// A space character of word wrapping: tab, line feed, vertical tab, form
// feed, carriage return or space.
constexpr bool IsTextSpace(uint8_t code)
{
    return code == ' ' || (code >= '\t' && code <= '\r');
}

// The advance of `code` in drawing: 8 with FONT_FIXED, else widths[code].
int32_t CharAdvance(const Font* font, uint8_t code);

// Draws glyph `code` with its top-left corner at (x, y), each set bit a
// pixel, clipped pixel by pixel as PutPixel clips.
void DrawChar(Image* image, const Font* font, uint8_t code, int32_t x, int32_t y, uint32_t colour);
// Draws a NUL-terminated string from (x, y). A line feed returns to column x
// one lineHeight down; every other code is drawn and advances by its
// advance. No other control code is interpreted.
void DrawText(Image* image, const Font* font, const char* text, int32_t x, int32_t y,
              uint32_t colour);
// Formats printf-style into a 256-byte buffer (cut at 255 characters) and
// draws the result with DrawText.
void PrintText(Image* image, const Font* font, const char* format, int32_t x, int32_t y,
               uint32_t colour, ...) __attribute__((format(printf, 3, 7)));

// Draws the text wrapped inside the box from (left, top) to (right, bottom):
// a character is drawn only when its whole advance ends left of `right`;
// drawing stops before a line whose glyphs would pass `bottom`. `flags`:
// TEXT_WRAP_CHARS, TEXT_WRAP_WORDS, TEXT_EXPAND_TABS.
void DrawTextBox(Image* image, const Font* font, const char* text, int32_t left, int32_t top,
                 int32_t right, int32_t bottom, uint32_t flags, uint32_t colour);

// Called by LayOutTextBox for each character that DrawTextBox draws: its
// index in the text, its code, the top-left of its cell and its advance.
using TextBoxVisitor = void (*)(void* context, int32_t index, uint8_t code, int32_t x, int32_t y,
                                int32_t advance);
// Lays the text out exactly as DrawTextBox does with the same arguments and
// calls `visit` where DrawTextBox would draw a character (DrawTextBox is this
// with a visitor that calls DrawChar). The text field draws its selection
// through it.
void LayOutTextBox(const Font* font, const char* text, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint32_t flags, TextBoxVisitor visit, void* context);

// The sum of widths from `text` up to, not including, the next space
// character or the NUL; the first character always counts, space or not
// (0 for an empty string). Uses widths even with FONT_FIXED.
int32_t WordWidth(const Font* font, const char* text);
// The sum of widths up to, not including, the next line feed or the NUL.
// Uses widths even with FONT_FIXED.
int32_t LineWidth(const Font* font, const char* text);
// How many characters of `text`, from its start, fit into `lines` lines of
// `width` pixels under word wrapping. 0 for 0 lines or an empty string.
int32_t FitChars(const Font* font, const char* text, int32_t lines, int32_t width);
// How many line breaks (line feeds and word wraps) occur among the first
// `count` characters of `text` in lines of `width` pixels: the 0-based line
// on which character `count` stands.
int32_t CountWrapLines(const Font* font, const char* text, int32_t count, int32_t width);
