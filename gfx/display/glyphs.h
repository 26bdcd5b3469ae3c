// Building a font's glyph table from rows written as 16-bit values: the
// table keeps each row high byte first, as every font's table does. Used by
// the generated tables of the built-in fonts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/display/font.h"

template <size_t Rows>
constexpr std::array<uint8_t, FONT_GLYPH_COUNT * Rows * 2> GlyphBytes(
    const uint16_t (&rows)[FONT_GLYPH_COUNT][Rows])
{
    std::array<uint8_t, FONT_GLYPH_COUNT * Rows * 2> bytes{};
    size_t at = 0;
    for (const auto& glyph : rows) {
        for (uint16_t row : glyph) {
            bytes[at++] = static_cast<uint8_t>(row >> 8);
            bytes[at++] = static_cast<uint8_t>(row);
        }
    }
    return bytes;
}
