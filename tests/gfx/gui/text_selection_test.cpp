// DrawTextSelection: the text box's layout with highlighted cells.
#include "gfx/gui/text_selection.h"

#include "gui_fixture.h"

namespace {

using TextSelectionTest = GuiTest;

TEST_F(TextSelectionTest, HighlightsDrawnCharactersBetweenTheEndsInEitherOrder)
{
    for (auto [a, b] : {std::pair{1, 3}, std::pair{3, 1}}) {
        ClearScreen();
        Picture expected;
        expected.Fill(18, 20, 16, 14, KHAKI);
        expected.Text(&FixedFont, "abcd", 10, 20, BLACK);
        DrawTextSelection(Screen, &FixedFont, "abcd", 10, 20, 100, 40, a, b, 0, BLACK);
        EXPECT_TRUE(expected.MatchesScreen()) << a << ", " << b;
    }
}

TEST_F(TextSelectionTest, FollowsTheWrapAndLeavesUndrawnCharactersPlain)
{
    // A box 40 wide from x 0: "ab " on the first row, "cdef" on the second
    // (24 + 32 reaches 40); without wrapping the first row is cut after
    // four cells, so e and f get neither glyph nor highlight.
    struct Case {
        uint32_t flags;
        const char* rows[2];
    };
    const Case cases[] = {
        {TEXT_WRAP_WORDS, {"ab ", "cdef"}},
        {0, {"ab c", ""}},
    };
    for (const Case& c : cases) {
        ClearScreen();
        Picture expected;
        if (c.flags) {
            expected.Fill(16, 0, 8, 14, KHAKI);  // the space
            expected.Fill(0, 14, 32, 14, KHAKI);
        } else {
            expected.Fill(16, 0, 16, 14, KHAKI);
        }
        expected.Text(&FixedFont, c.rows[0], 0, 0, BLACK);
        expected.Text(&FixedFont, c.rows[1], 0, 14, BLACK);
        DrawTextSelection(Screen, &FixedFont, "ab cdef", 0, 0, 40, 40, 2, 7, c.flags, BLACK);
        EXPECT_TRUE(expected.MatchesScreen()) << "flags " << c.flags;
    }
}

TEST_F(TextSelectionTest, EqualEndsHighlightNothing)
{
    DrawTextSelection(Screen, &FixedFont, "abcd", 0, 0, 100, 40, 2, 2, 0, BLACK);
    EXPECT_EQ(ScreenPixelsOf(KHAKI), 0);
    EXPECT_GT(ScreenPixelsOf(BLACK), 0);
}

}  // namespace
