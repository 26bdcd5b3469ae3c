// Font records and loading, the font slots, and the two built-in fonts: their
// metrics, and glyphs that cover every code as the character set says.
#include "gfx/display/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display/error.h"
#include "gfx/io/scratch_files.h"
#include "platform/memory.h"
#include "support/test_guards.h"
#include "text_pixels.h"

namespace {

using FontTest = NoLeftoverAllocations;

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

bool AllWidthsAre(const Font* font, int advance)
{
    for (int code = 0; code < FONT_GLYPH_COUNT; ++code)
        if (font->widths[code] != advance)
            return false;
    return true;
}

TEST_F(FontTest, CreateFontMakesABlankEightRowFont)
{
    Font* font = CreateFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight, 8);
    EXPECT_EQ(font->glyphRows, 8);
    EXPECT_TRUE(AllWidthsAre(font, 8));
    EXPECT_EQ(font->flags, 0u);
    ASSERT_NE(font->glyphs, nullptr);
    // A glyph left unset draws nothing.
    for (int code : {0, 65, 255})
        EXPECT_TRUE(GlyphPoints(font, code, 0, 0).empty()) << "code " << code;
    // The record and the table, all 4096 bytes of which the caller fills.
    EXPECT_EQ(LiveAllocations(), liveBefore + 2);
    std::memset(font->glyphs, 0xFF, FONT_DEFAULT_TABLE_SIZE);
    DestroyFont(font);
    EXPECT_EQ(ErrorFlags, 0u);
}

TEST_F(FontTest, CreateFontWithoutMemoryFailsAndKeepsNothing)
{
    for (long failing : {1L, 2L}) {
        SCOPED_TRACE(failing);
        ErrorFlags = 0;
        std::strcpy(ErrorText, "");
        FailAllocationAt(failing);
        EXPECT_EQ(CreateFont(), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, "Not enough memory for new Font().");
        EXPECT_EQ(LiveAllocations(), liveBefore);
    }
}

TEST_F(FontTest, SetFontDataShowsTheCallersTableAndResetsTheMetrics)
{
    std::vector<uint8_t> first(FONT_DEFAULT_TABLE_SIZE, 0x11);
    std::vector<uint8_t> second(FONT_DEFAULT_TABLE_SIZE, 0x22);
    Font* font = CreateFont();
    ASSERT_NE(font, nullptr);
    font->lineHeight = 20;
    font->glyphRows = 16;
    font->widths['A'] = 3;
    font->flags = FONT_FIXED;

    // The font's own table is freed; the caller's is stored.
    SetFontData(font, first.data());
    EXPECT_EQ(LiveAllocations(), liveBefore + 1);
    EXPECT_EQ(font->glyphs, first.data());
    EXPECT_EQ(font->lineHeight, 8);
    EXPECT_EQ(font->glyphRows, 8);
    EXPECT_TRUE(AllWidthsAre(font, 8));
    EXPECT_EQ(font->flags, FONT_FIXED | FONT_FOREIGN_GLYPHS);

    // A foreign table is never freed: not when another replaces it, not
    // with the font.
    SetFontData(font, second.data());
    EXPECT_EQ(font->glyphs, second.data());
    DestroyFont(font);
    EXPECT_EQ(first, std::vector<uint8_t>(FONT_DEFAULT_TABLE_SIZE, 0x11));
    EXPECT_EQ(second, std::vector<uint8_t>(FONT_DEFAULT_TABLE_SIZE, 0x22));
}

TEST_F(FontTest, DestroyFontIgnoresNull)
{
    DestroyFont(nullptr);
}

class LoadFontTest : public FontTest {
protected:
    ScratchFolder files;
};

TEST_F(LoadFontTest, LoadsTheFirst2048BytesAsTheGlyphsOfCodes0To127)
{
    struct Case {
        const char* name;
        size_t length;
    };
    for (const Case& c : {Case{"long.fnt", 3000}, Case{"whole.fnt", 2048}, Case{"short.fnt", 100},
                          Case{"empty.fnt", 0}}) {
        SCOPED_TRACE(c.name);
        Bytes bytes = CountingBytes(c.length, 1);
        WriteBytes((files / c.name), bytes);
        Font* font = LoadFont((files / c.name).c_str());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->lineHeight, 8);
        EXPECT_EQ(font->glyphRows, 8);
        EXPECT_TRUE(AllWidthsAre(font, 8));
        EXPECT_EQ(font->flags, 0u);
        size_t loaded = std::min<size_t>(c.length, FONT_FILE_SIZE);
        EXPECT_EQ(Bytes(font->glyphs, font->glyphs + loaded),
                  Bytes(bytes.begin(), bytes.begin() + loaded));
        EXPECT_EQ(Bytes(font->glyphs + loaded, font->glyphs + FONT_DEFAULT_TABLE_SIZE),
                  Bytes(FONT_DEFAULT_TABLE_SIZE - loaded, 0));
        DestroyFont(font);
    }
    EXPECT_EQ(ErrorFlags, 0u);
}

TEST_F(LoadFontTest, ALoadedGlyphDrawsAsTheFileHasIt)
{
    // Glyph 'A' (bytes 520-535): a frame with a dot, left half of each row.
    Bytes bytes(FONT_FILE_SIZE, 0);
    const uint8_t rows[8] = {0xFF, 0x81, 0x81, 0x99, 0x99, 0x81, 0x81, 0xFF};
    for (int row = 0; row < 8; ++row)
        bytes['A' * 16 + row * 2] = rows[row];
    WriteBytes((files / "frame.fnt"), bytes);
    Font* font = LoadFont((files / "frame.fnt").c_str());
    ASSERT_NE(font, nullptr);
    Image* image = CreateImage(20, 20, 8);
    ASSERT_NE(image, nullptr);
    DrawChar(image, font, 'A', 5, 6, 9);
    Points expected;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (rows[row] & (0x80 >> column))
                expected.insert({5 + column, 6 + row});
    EXPECT_EQ(PointsInColour(image, 9), expected);
    DestroyImage(image);
    DestroyFont(font);
}

TEST_F(LoadFontTest, AMissingFileGivesNullWithTheStreamsError)
{
    std::string path = (files / "missing.fnt");
    EXPECT_EQ(LoadFont(path.c_str()), nullptr);
    EXPECT_EQ(ErrorFlags, ERROR_FILE);
    EXPECT_EQ(std::string(ErrorText), "File `" + path + "' not found.");
}

TEST_F(LoadFontTest, RunningOutOfMemoryClosesTheFile)
{
    WriteBytes((files / "font.fnt"), CountingBytes(FONT_FILE_SIZE));
    int descriptors = OpenDescriptors();
    // The stream's record is the first allocation, the font's record and
    // table the next two.
    for (long failing : {2L, 3L}) {
        SCOPED_TRACE(failing);
        ErrorFlags = 0;
        FailAllocationAt(failing);
        EXPECT_EQ(LoadFont((files / "font.fnt").c_str()), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, "Not enough memory for new Font().");
        EXPECT_EQ(LiveAllocations(), liveBefore);
        EXPECT_EQ(OpenDescriptors(), descriptors);
    }
}

TEST_F(FontTest, TheSlotsStartOnTheBuiltInFonts)
{
    EXPECT_EQ(TextFont, &FixedFont);
    EXPECT_EQ(FieldFont, &FixedFont);
    EXPECT_EQ(ButtonFont, &PropFont);
}

TEST_F(FontTest, FixedFontIsEightByThirteenOnFourteenPixelLines)
{
    EXPECT_EQ(FixedFont.lineHeight, 14);
    EXPECT_EQ(FixedFont.glyphRows, 13);
    EXPECT_TRUE(AllWidthsAre(&FixedFont, 8));
    EXPECT_EQ(FixedFont.flags, FONT_FOREIGN_GLYPHS);
    for (int code = 0; code < FONT_GLYPH_COUNT; ++code)
        for (int row = 0; row < FixedFont.glyphRows; ++row)
            ASSERT_EQ(StoredRow(&FixedFont, code, row) & 0xFF, 0u)
                << "code " << code << " reaches past 8 columns";
}

TEST_F(FontTest, PropFontAdvancesAsItsTableSays)
{
    EXPECT_EQ(PropFont.lineHeight, 14);
    EXPECT_EQ(PropFont.glyphRows, 14);
    EXPECT_EQ(PropFont.flags, FONT_FOREIGN_GLYPHS);
    const int ascii[95] = {
        5, 5, 5, 10, 8, 13, 9, 3, 6, 6, 9, 9, 5, 7, 5, 6,       // space to /
        8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 6, 9, 9, 9, 7,         // 0 to ?
        13, 9, 8, 9, 9, 8, 8, 9, 9, 5, 6, 8, 7, 11, 9, 10,      // @ to O
        8, 10, 8, 9, 9, 9, 9, 13, 9, 9, 9, 6, 6, 6, 11, 8,      // P to _
        8, 8, 8, 8, 8, 8, 5, 8, 8, 3, 4, 7, 3, 11, 8, 8,        // ` to o
        8, 8, 5, 7, 6, 8, 8, 11, 7, 8, 7, 8, 7, 8, 11,          // p to ~
    };
    for (int code = 32; code <= 126; ++code)
        EXPECT_EQ(PropFont.widths[code], ascii[code - 32]) << "code " << code;
    for (int code : {0, 8, 29})
        EXPECT_EQ(PropFont.widths[code], 0) << "code " << code;
    for (int code : {9, 13})
        EXPECT_EQ(PropFont.widths[code], 5) << "code " << code;
    for (int code : {1, 10, 31, 127, 240})
        EXPECT_EQ(PropFont.widths[code], 13) << "code " << code;
    for (int code = 128; code <= 255; ++code) {
        EXPECT_GE(PropFont.widths[code], 3) << "code " << code;
        EXPECT_LE(PropFont.widths[code], 20) << "code " << code;
    }
}

// What the character set puts at each code: a blank, the box, or a glyph of
// its own.
enum class Shows { BLANK, BOX, CHARACTER };

Shows WhatCodeShows(int code)
{
    if (code == 0 || code == 8 || code == 9 || code == 13 || code == 29 || code == 202)
        return Shows::BLANK;
    if (code < 32 || code == 127 || code == 240)
        return Shows::BOX;
    return code == 32 ? Shows::BLANK : Shows::CHARACTER;
}

// True when the points are exactly the outline of their bounding box, with
// room inside it.
bool IsEmptyRectangle(const Points& points)
{
    if (points.empty())
        return false;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (auto [x, y] : points) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (right - left < 2 || bottom - top < 2)
        return false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            bool edge = x == left || x == right || y == top || y == bottom;
            if (edge != (points.count({x, y}) == 1))
                return false;
        }
    return true;
}

constexpr int LOW_SINGLE_QUOTE = 226;

class BuiltInFontTest : public FreshMachine, public ::testing::WithParamInterface<const Font*> {};

TEST_P(BuiltInFontTest, EveryCodeShowsWhatTheCharacterSetPutsThere)
{
    const Font* font = GetParam();
    Points box = GlyphPoints(font, 240, 0, 0);
    EXPECT_TRUE(IsEmptyRectangle(box));
    std::vector<Points> characters;
    for (int code = 0; code < FONT_GLYPH_COUNT; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        Points glyph = GlyphPoints(font, code, 0, 0);
        switch (WhatCodeShows(code)) {
        case Shows::BLANK:
            EXPECT_TRUE(glyph.empty());
            break;
        case Shows::BOX:
            EXPECT_EQ(glyph, box);
            break;
        case Shows::CHARACTER:
            EXPECT_FALSE(glyph.empty());
            // Two characters share a glyph only where they are the same
            // shape (a table that maps codes to the wrong place shows here):
            // the low single quote is a comma.
            if (code != LOW_SINGLE_QUOTE) {
                for (const Points& other : characters)
                    EXPECT_NE(glyph, other);
                characters.push_back(glyph);
            }
            break;
        }
        // Every glyph lies inside its own cell.
        for (auto [x, y] : glyph)
            EXPECT_LT(x, font->widths[code]);
    }
}

TEST_P(BuiltInFontTest, AccentedCapitalsKeepTheirLetterBelowTheMark)
{
    // Code 233 is the capital E with grave and 131 the capital E with acute:
    // the two differ only above the letter, and the mark adds pixels above
    // the top of the plain E.
    const Font* font = GetParam();
    Points plain = GlyphPoints(font, 'E', 0, 0);
    int top = plain.begin()->second;
    for (auto [x, y] : plain)
        top = std::min(top, y);
    for (int code : {233, 131}) {
        Points accented = GlyphPoints(font, code, 0, 0);
        bool markAbove = false;
        for (auto [x, y] : accented)
            markAbove |= y < top;
        EXPECT_TRUE(markAbove) << "code " << code;
    }
    Points grave = GlyphPoints(font, 233, 0, 0), acute = GlyphPoints(font, 131, 0, 0);
    EXPECT_NE(grave, acute);
    for (const Point& p : grave) {
        if (p.second >= top + 2) {
            EXPECT_EQ(acute.count(p), 1u) << p.first << "," << p.second;
        }
    }
}

std::string FontName(const ::testing::TestParamInfo<const Font*>& info)
{
    return info.param == &FixedFont ? "FixedFont" : "PropFont";
}

INSTANTIATE_TEST_SUITE_P(Fonts, BuiltInFontTest, ::testing::Values(&FixedFont, &PropFont), FontName);

}  // namespace
