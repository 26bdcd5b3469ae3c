// The character generator's font of the text mode: the 8 x 16 glyph of each
// of the 256 codes of the PC's own character set (code page 437), as the
// video BIOS loads it for mode 03h. Generated (platform/vga_text_font.cpp,
// by tools/make_text_font.py; licence in platform/vga_text_font_licence.txt).
#pragma once
#include <cstdint>

constexpr int TEXT_FONT_GLYPH_COUNT = 256;
constexpr int TEXT_FONT_COLUMNS = 8;
constexpr int TEXT_FONT_ROWS = 16;

// Each glyph's rows, top first, the leftmost pixel in bit 7.
extern const uint8_t TEXT_FONT_GLYPHS[TEXT_FONT_GLYPH_COUNT][TEXT_FONT_ROWS];
