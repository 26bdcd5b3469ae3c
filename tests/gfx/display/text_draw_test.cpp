// Drawing text: glyphs pixel by pixel at every depth and clipped at every
// edge, strings with their line feeds and advances, formatted text, the
// wrapping text box, and text on the screen as the display shows it.
#include "gfx/display/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "draw_canvas.h"
#include "gfx/display/draw.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/io/scratch_files.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/host.h"
#include "platform/host/png_file.h"
#include "support/fresh_machine.h"
#include "text_pixels.h"

namespace {

constexpr uint8_t INK = 9;

// A glyph that reaches all 16 columns and all 8 rows: the leftmost pixel of
// each row is bit 15, the rightmost bit 0.
const std::vector<uint16_t> EDGE_GLYPH = {0x8001, 0x4002, 0x2004, 0xF00F,
                                          0x0FF0, 0x2004, 0x4002, 0x8001};

class TextDrawTest : public FreshMachine {
protected:
    // A 64 x 48 8-bit image, cleared to 0.
    void SetUp() override
    {
        FreshMachine::SetUp();
        image = CreateImage(64, 48, 8);
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override
    {
        DestroyImage(image);
        FreshMachine::TearDown();
    }
    Points Drawn() const { return PointsInColour(image, INK); }

    Image* image = nullptr;
};

class DrawCharDepthTest : public DrawDepthTest {};

TEST_P(DrawCharDepthTest, DrawsTheSetBitsClippedAtEveryEdge)
{
    ScratchFont scratch;
    scratch.SetGlyph(200, EDGE_GLYPH);
    Canvas canvas(40, 20, Depth());
    // Inside, over each edge and corner, and just inside and outside the
    // left and right edges (the glyph is 16 columns wide).
    const int places[][2] = {{10, 6}, {-5, 3}, {30, 2}, {12, -4}, {14, 15}, {-9, -6}, {33, 16},
                             {-15, 9}, {-16, 9}, {39, 9}, {40, 9}, {-15, 19}, {39, -7}};
    for (auto [x, y] : places) {
        DrawChar(canvas.image, scratch.font, 200, x, y, Colour());
        for (auto [px, py] : GlyphPoints(scratch.font, 200, x, y, 40, 20))
            canvas.Expect(px, py, Colour());
    }
    EXPECT_TRUE(canvas.Matches());
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawCharDepthTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS),
                         DepthName);

TEST_F(TextDrawTest, DrawCharReadsEachGlyphAtItsOwnPlaceInTheTable)
{
    // Glyph c starts at byte c x glyphRows x 2, here with 14 rows.
    for (int code : {65, 233, 255}) {
        SCOPED_TRACE(code);
        FillRect(image, 0, 0, 64, 48, 0);
        DrawChar(image, &PropFont, static_cast<uint8_t>(code), 3, 4, INK);
        EXPECT_EQ(Drawn(), GlyphPoints(&PropFont, code, 3, 4));
    }
}

TEST_F(TextDrawTest, ALineFeedReturnsToTheStartColumnOneLineDown)
{
    DrawText(image, &FixedFont, "A\nB", 10, 20, INK);
    Points expected = GlyphPoints(&FixedFont, 'A', 10, 20);
    AddPoints(&expected, GlyphPoints(&FixedFont, 'B', 10, 34));
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(TextDrawTest, EachCharacterAdvancesByItsWidthOrEightWhenFixed)
{
    Font fixedProp = PropFont;
    fixedProp.flags |= FONT_FIXED;
    struct Case {
        const char* name;
        const Font* font;
        const char* text;
    };
    const Case cases[] = {
        {"proportional", &PropFont, "Wi.m"},
        {"FONT_FIXED", &fixedProp, "Wi.m"},
        {"high codes", &PropFont, "\xE9\xE9x"},
        // No control code but the line feed is interpreted: a carriage
        // return, a tab and a box code are drawn and advance.
        {"control codes", &PropFont, "a\r\tb\x01" "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillRect(image, 0, 0, 64, 48, 0);
        DrawText(image, c.font, c.text, 2, 5, INK);
        Points expected;
        int x = 2;
        for (const char* at = c.text; *at; ++at) {
            auto code = static_cast<uint8_t>(*at);
            AddPoints(&expected, GlyphPoints(c.font, code, x, 5, 64, 48));
            x += (c.font->flags & FONT_FIXED) ? 8 : c.font->widths[code];
        }
        EXPECT_EQ(Drawn(), expected);
    }
}

TEST_F(TextDrawTest, PrintTextFormatsAndKeepsTheFirst255Characters)
{
    // A one-pixel glyph that advances one column, so column i shows
    // whether character i was drawn.
    ScratchFont scratch;
    scratch.SetGlyph('#', {0x8000});
    scratch.SetGlyph('7', {0x0000, 0x8000});
    std::fill(std::begin(scratch.font->widths), std::end(scratch.font->widths), 1);
    Image* wide = CreateImage(400, 4, 8);
    ASSERT_NE(wide, nullptr);
    std::string hashes(300, '#');
    PrintText(wide, scratch.font, "%s%d", 0, 0, INK, hashes.c_str(), 7);
    Points expected;
    for (int x = 0; x < 255; ++x)
        expected.insert({x, 0});
    EXPECT_EQ(PointsInColour(wide, INK), expected);

    FillRect(wide, 0, 0, 400, 4, 0);
    PrintText(wide, scratch.font, "%s%d", 5, 1, INK, "##", 77);
    EXPECT_EQ(PointsInColour(wide, INK), (Points{{5, 1}, {6, 1}, {7, 2}, {8, 2}}));
    DestroyImage(wide);
}

// Where LayOutTextBox puts each character it draws.
struct Placed {
    int index, x, y;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << "#" << p.index << "@(" << p.x << "," << p.y << ")";
}

void RecordPlaced(void* context, int32_t index, uint8_t, int32_t x, int32_t y, int32_t)
{
    static_cast<std::vector<Placed>*>(context)->push_back({index, x, y});
}

std::vector<Placed> LayOut(const char* text, int right, int bottom, uint32_t flags,
                           const Font* font = &FixedFont)
{
    std::vector<Placed> placed;
    LayOutTextBox(font, text, 0, 0, right, bottom, flags, RecordPlaced, &placed);
    return placed;
}

struct BoxCase {
    const char* name;
    const char* text;
    int right, bottom;
    uint32_t flags;
    std::vector<Placed> placed;
};

// FixedFont: advance 8, 13 rows, lines 14 apart; the box's left and top are 0.
const BoxCase BOX_CASES[] = {
    // 24 + WordWidth("cdef") = 56 reaches 40: the word goes down, the space
    // stays at column 16.
    {"a word that does not fit wraps", "ab cdef", 40, 100, TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 0, 14}, {4, 8, 14}, {5, 16, 14}, {6, 24, 14}}},
    // Reaching the edge is enough: 16 + 16 = 32.
    {"a word that just reaches the edge wraps", "ab cd", 32, 100, TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 0, 14}, {4, 8, 14}}},
    {"a word that fits stays", "ab cd", 41, 100, TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 24, 0}, {4, 32, 0}}},
    // Without wrapping a character is drawn only when it ends left of
    // `right`; the rest of the line is dropped until the line feed.
    {"without flags the line is cut", "abcdefgh\nij", 40, 100, 0,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 24, 0}, {9, 0, 14}, {10, 8, 14}}},
    // A long word is not split by word wrapping; the column runs on past
    // the edge, so the next word wraps.
    {"a long word is not split", "abcdefgh ij", 40, 100, TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 24, 0}, {9, 0, 14}, {10, 8, 14}}},
    {"character wrapping splits it", "abcdef", 33, 100, TEXT_WRAP_CHARS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 24, 0}, {4, 0, 14}, {5, 8, 14}}},
    // Both wraps for the same character: the character wrap moves c down,
    // then its word still does not fit and moves it again.
    {"both wraps move one character twice", "ab cdefg", 32, 100, TEXT_WRAP_CHARS | TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}, {3, 0, 28}, {4, 8, 28}, {5, 16, 28}, {6, 0, 42},
      {7, 8, 42}}},
    // The second line's glyphs end at row 27, the third's would pass it.
    {"drawing stops before a line below the box", "a\nb\nc", 40, 27, 0,
     {{0, 0, 0}, {2, 0, 14}}},
    // A wrap stops when the new line reaches the bottom: 14 + 14 >= 28.
    {"a wrap to a line that reaches the bottom stops", "ab cdef", 40, 28, TEXT_WRAP_WORDS,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}}},
    {"a tab is a character without the flag", "a\tb", 100, 100, 0,
     {{0, 0, 0}, {1, 8, 0}, {2, 16, 0}}},
    // With the flag it advances three space widths and draws nothing.
    {"a tab expands to three spaces", "a\tb", 100, 100, TEXT_EXPAND_TABS,
     {{0, 0, 0}, {2, 32, 0}}},
};

TEST_F(TextDrawTest, TheTextBoxLaysOutAsItsRulesSay)
{
    for (const BoxCase& c : BOX_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayOut(c.text, c.right, c.bottom, c.flags), c.placed);
    }
}

TEST_F(TextDrawTest, TheFirstCharacterNeverFollowsASpace)
{
    // The space before the string in memory is not part of it: "abcdefgh"
    // starts at the top even though it does not fit.
    const char memory[] = " abcdefgh";
    std::vector<Placed> placed = LayOut(memory + 1, 40, 100, TEXT_WRAP_WORDS);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.front(), (Placed{0, 0, 0}));
}

TEST_F(TextDrawTest, TabsExpandByTheSpaceWidthEvenInAFixedFont)
{
    Font font = PropFont;
    font.flags |= FONT_FIXED;
    std::vector<Placed> placed = LayOut("a\tb", 100, 100, TEXT_EXPAND_TABS, &font);
    EXPECT_EQ(placed, (std::vector<Placed>{{0, 0, 0}, {2, 8 + 3 * PropFont.widths[' '], 0}}));
}

TEST_F(TextDrawTest, DrawTextBoxDrawsTheGlyphsWhereTheLayoutPutsThem)
{
    const char* text = "ab cdef\tgh\nij";
    DrawTextBox(image, &FixedFont, text, 5, 3, 45, 60, TEXT_WRAP_WORDS, INK);
    Points expected;
    std::vector<Placed> placed;
    LayOutTextBox(&FixedFont, text, 5, 3, 45, 60, TEXT_WRAP_WORDS, RecordPlaced, &placed);
    // Every character but the tab, which falls past the edge; the last
    // line is cut by the image.
    ASSERT_EQ(placed.size(), 11u);
    for (const Placed& p : placed)
        AddPoints(&expected,
                  GlyphPoints(&FixedFont, static_cast<uint8_t>(text[p.index]), p.x, p.y, 64, 48));
    EXPECT_EQ(Drawn(), expected);
}

// Text in Screen reaches the display: the headless back end's picture of
// mode 13h holds the glyphs' pixels in the text colour.
class ScreenTextTest : public FreshLibrary {
protected:
    void SetUp() override
    {
        ChooseHost("headless");
        FreshLibrary::SetUp();
        ErrorMode = 0;
        ErrorFlags = 0;
    }
    void TearDown() override
    {
        CloseGraphicsMode();
        FreshLibrary::TearDown();
    }
    ScratchFolder files;
};

TEST_F(ScreenTextTest, TextDrawnIntoScreenIsWhatTheDisplayShows)
{
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    ASSERT_EQ(GraphicsActive, 1);
    ClearScreen();
    DrawText(Screen, FieldFont, "Offset 01A2F3", 0, 186, 15);
    DrawText(Screen, ButtonFont, "EDIT", 170, 0, 15);
    UpdateScreen();
    std::string path = (files / "screen.png");
    ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
    PngFile png;
    ASSERT_TRUE(ReadPngFile(path.c_str(), &png));
    ASSERT_EQ(png.width, 320u);
    ASSERT_EQ(png.height, 200u);

    Points expected;
    int x = 0;
    for (const char* at = "Offset 01A2F3"; *at; ++at, x += 8)
        AddPoints(&expected, GlyphPoints(&FixedFont, *at, x, 186, 320, 200));
    x = 170;
    for (const char* at = "EDIT"; *at; x += PropFont.widths[static_cast<uint8_t>(*at++)])
        AddPoints(&expected, GlyphPoints(&PropFont, *at, x, 0, 320, 200));
    Points shown;
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t px = 0; px < png.width; ++px)
            if (png.bytes[y * png.width + px] == 15)
                shown.insert({static_cast<int>(px), static_cast<int>(y)});
    EXPECT_EQ(shown, expected);
    if (shown != expected)
        std::rename(path.c_str(), "screen-text-ACTUAL.png");
}

}  // namespace
