// Drawing the text field: face, sunken edge, text with its selection, the
// caret, and scrolling to keep the caret in view.
#include "text_field_fixture.h"

namespace {

// The field's picture at (ax, ay): its face and sunken edge.
void PaintFieldFrame(Picture& picture, int32_t ax, int32_t ay, int32_t width, int32_t height)
{
    picture.Fill(ax, ay, width, height, WHITE);
    picture.Edge(ax, ay, width, height, DARK_GREY, LIGHT_GREY);
}

// Text in 8-pixel cells from (x, y), the cells from..to (exclusive) on
// khaki.
void PaintCells(Picture& picture, const char* text, int32_t x, int32_t y, int32_t from,
                int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        picture.Fill(x + 8 * i, y, 8, 14, KHAKI);
    picture.Text(FieldFont, text, x, y, BLACK);
}

TEST_F(TextFieldTest, AFocusedFieldShowsItsSelectionAndCaret)
{
    MakeField();
    SetText("select me");
    Press(KEY_RIGHT, 7);
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT, 3);  // caret 4, anchor 7: "ct " highlighted
    }
    // The field sits at (77, 95) on the screen.
    ClearScreen();
    Picture expected;
    PaintFieldFrame(expected, 77, 95, 196, 17);
    PaintCells(expected, "select me", 78, 96, 4, 7);
    expected.VLine(78 + 8 * 4, 96, 14, BLACK);
    DrawWindow(field, 75, 75);
    EXPECT_TRUE(expected.MatchesScreen());
    EXPECT_GT(ScreenPixelsOf(BLACK), 40);
}

TEST_F(TextFieldTest, WithoutFocusThereIsNoCaret)
{
    MakeField();
    SetText("abc");
    Press(KEY_RIGHT, 2);
    field->flags &= ~WF_FOCUS;
    ClearScreen();
    Picture expected;
    PaintFieldFrame(expected, 77, 95, 196, 17);
    PaintCells(expected, "abc", 78, 96, 0, 0);
    DrawWindow(field, 75, 75);
    EXPECT_TRUE(expected.MatchesScreen());
}

TEST_F(TextFieldTest, ACaretPastTheRightEdgeScrollsToTheLastColumn)
{
    MakeField(WF_VISIBLE | WF_BORDER, 34, 17);  // (34 - 2) / 8 = four columns
    desktop->TypeText("abc");
    desktop->DrawAll();
    EXPECT_EQ(ScrollColumn(), 0);
    desktop->TypeText("def");
    ASSERT_EQ(Caret(), 6);
    ClearScreen();
    Picture expected;
    PaintFieldFrame(expected, 77, 95, 34, 17);
    // Columns 3, 4, 5 show d, e, f; a fourth character would end at the
    // box's right edge and is not drawn; the caret sits in the last column.
    PaintCells(expected, "def", 78, 96, 0, 0);
    expected.VLine(78 + 24, 96, 14, BLACK);
    DrawWindow(field, 75, 75);
    EXPECT_EQ(ScrollColumn(), 3);
    EXPECT_TRUE(expected.MatchesScreen());

    // Back to the start scrolls back.
    Press(KEY_LEFT, 6);
    desktop->DrawAll();
    EXPECT_EQ(ScrollColumn(), 0);
}

TEST_F(TextFieldTest, AMultiLineFieldScrollsByLinesAndWraps)
{
    // 32 pixels high: two rows of 14 (the text box draws a wrapped row only
    // when a whole line height still ends above its bottom).
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 66, 32);
    SetText("one\ntwo\nsix seven");  // "seven" wraps: 32 + 40 reaches 64
    Press(KEY_DOWN, 3);  // the start of "seven", line 3
    ASSERT_EQ(Caret(), 12);
    ClearScreen();
    Picture expected;
    PaintFieldFrame(expected, 77, 95, 66, 32);
    PaintCells(expected, "six ", 78, 96, 0, 0);
    PaintCells(expected, "seven", 78, 110, 0, 0);
    expected.VLine(78, 110, 14, BLACK);
    DrawWindow(field, 75, 75);
    EXPECT_EQ(ScrollLine(), 2);
    EXPECT_EQ(ScrollColumn(), 0);
    EXPECT_TRUE(expected.MatchesScreen());

    Press(KEY_UP, 3);
    desktop->DrawAll();
    EXPECT_EQ(ScrollLine(), 0);
}

// Where the drawing wraps, the caret goes: a field 51 wide wraps "ab cde"
// before "cde", and the caret at its start stands at the start of the
// second row.
TEST_F(TextFieldTest, TheCaretIsDrawnOnTheLineItsTextIsDrawnOn)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 51, 45);
    SetText("ab cde");
    Press(KEY_DOWN);
    ClearScreen();
    Picture expected;
    PaintFieldFrame(expected, 77, 95, 51, 45);
    PaintCells(expected, "ab ", 78, 96, 0, 0);
    PaintCells(expected, "cde", 78, 110, 0, 0);
    expected.VLine(78, 110, 14, BLACK);
    DrawWindow(field, 75, 75);
    EXPECT_TRUE(expected.MatchesScreen());
}

TEST_F(TextFieldTest, AHiddenFieldDrawsNothing)
{
    MakeField(WF_BORDER);
    SetText("abc");
    ClearScreen();
    DrawWindow(field, 75, 75);
    EXPECT_EQ(ScreenPixelsOf(WHITE) + ScreenPixelsOf(BLACK), 0);
}

}  // namespace
