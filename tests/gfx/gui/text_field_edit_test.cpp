// The text field's keys and mouse: caret movement with Shift selection,
// typing and deleting over selections, the full buffer, read-only fields,
// and placing the caret with a click or a drag.
#include "text_field_fixture.h"

namespace {

TEST_F(TextFieldTest, ShiftLeftSelectsAndTypingReplacesTheSelection)
{
    MakeField();
    SetText("abcdefgh");
    Press(KEY_RIGHT, 5);
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT, 3);
    }
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(Anchor(), 5);
    desktop->TypeText("x");
    EXPECT_EQ(Text(), "abxfgh");
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(Anchor(), 3);
}

TEST_F(TextFieldTest, MovingWithoutShiftDropsTheSelectionAndStopsAtTheEnds)
{
    MakeField();
    SetText("abc");
    {
        HeldKey shift(KEY_RIGHT_SHIFT);
        Press(KEY_RIGHT, 2);
    }
    EXPECT_EQ(Anchor(), 0);
    Press(KEY_RIGHT, 5);
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(Anchor(), 3);
    Press(KEY_LEFT, 5);
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(Anchor(), 0);
}

TEST_F(TextFieldTest, BackspaceDeletesBeforeTheCaretOrExactlyTheSelection)
{
    MakeField();
    SetText("abcdef");
    Press(KEY_BACKSPACE);  // at 0, no selection: nothing
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(Caret(), 0);

    Press(KEY_RIGHT, 3);
    Press(KEY_BACKSPACE);
    EXPECT_EQ(Text(), "abdef");
    EXPECT_EQ(Caret(), 2);

    // A selection made leftwards from 2 back to 0: Backspace at caret 0
    // removes exactly it.
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT, 2);
    }
    ASSERT_EQ(Caret(), 0);
    Press(KEY_BACKSPACE);
    EXPECT_EQ(Text(), "def");
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(Anchor(), 0);
}

TEST_F(TextFieldTest, AFullFieldRefusesKeysEvenOverASelection)
{
    MakeField();
    for (int i = 0; i < 256; ++i)
        desktop->TypeText("a");
    EXPECT_EQ(Text(), std::string(255, 'a'));
    EXPECT_EQ(Caret(), 255);
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT, 3);
    }
    desktop->TypeText("b");
    EXPECT_EQ(Text(), std::string(255, 'a'));
    EXPECT_EQ(Caret(), 252);
    EXPECT_EQ(Anchor(), 255);
    // Deleting makes room again.
    Press(KEY_BACKSPACE);
    desktop->TypeText("b");
    EXPECT_EQ(Text(), std::string(252, 'a') + "b");
}

TEST_F(TextFieldTest, CharactersComeFromTheKeyTables)
{
    MakeField();
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        desktop->TypeText("a1");  // A and !
    }
    desktop->TypeText("b");
    Press(0x54);  // a value key: 133 arrives as 0xFF85 and is stored as its low byte
    Press(0xC9);  // Page Up has no character: nothing
    Press(KEY_ENTER);  // one line: nothing
    EXPECT_EQ(Text(), "A!b\x85");
}

TEST_F(TextFieldTest, EnterInsertsALineFeedInAMultiLineField)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 196, 60);
    desktop->TypeText("ab");
    Press(KEY_ENTER);
    desktop->TypeText("c");
    EXPECT_EQ(Text(), "ab\nc");
}

TEST_F(TextFieldTest, UpAndDownGoToLineStartsAndStopAtTheEnds)
{
    // Lines of the 80-pixel-wide field (78 inside): "ab\n" "cd efgh " "ijk",
    // the word "ijk" wrapping because 64 + 24 reaches 78.
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 80, 60);
    SetText("ab\ncd efgh ijk");
    Press(KEY_RIGHT, 4);  // inside "cd", line 1
    Press(KEY_DOWN);
    EXPECT_EQ(Caret(), 11);  // the start of "ijk"
    Press(KEY_DOWN);
    EXPECT_EQ(Caret(), 14);  // the last line: the end of the text
    Press(KEY_UP);
    EXPECT_EQ(Caret(), 3);  // the start of line 1
    Press(KEY_UP);
    EXPECT_EQ(Caret(), 0);
    Press(KEY_UP);
    EXPECT_EQ(Caret(), 0);  // the first line: position 0
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_DOWN);
    }
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(Anchor(), 0);
}

// The caret's lines are the drawn ones. A field 51 wide draws its text in a
// box from 1 to 49, which wraps a word that would reach 48 pixels: "ab "
// (24) and "cde" (24) make two lines, so Down goes to "cde".
TEST_F(TextFieldTest, UpAndDownFollowTheLinesAsDrawn)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 51, 45);
    SetText("ab cde");
    Press(KEY_DOWN);
    EXPECT_EQ(Caret(), 3);
    Press(KEY_DOWN);
    EXPECT_EQ(Caret(), 6);
}

TEST_F(TextFieldTest, AReadOnlyFieldMovesItsCaretButKeepsItsText)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_READONLY | WF_EXTRA, 196, 60);
    SetText("fixed");
    Press(KEY_RIGHT, 3);
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT);
    }
    desktop->TypeText("x");
    Press(KEY_BACKSPACE);
    Press(KEY_ENTER);
    EXPECT_EQ(Text(), "fixed");
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(Anchor(), 3);
}

TEST_F(TextFieldTest, AClickPlacesTheCaretByEightPixelCells)
{
    MakeField();
    SetText("hello");
    struct Case {
        const char* what;
        int32_t dx;
        int32_t caret;
    };
    const Case cases[] = {
        {"in the third cell", 17, 2},
        {"on the field's left edge", 0, 0},
        {"right of the text's end", 150, 5},
    };
    for (const Case& c : cases) {
        ClickField(c.dx, 5);
        EXPECT_EQ(Caret(), c.caret) << c.what;
        EXPECT_EQ(Anchor(), c.caret) << c.what;
    }
    // Left of the field (the press reaches it while it holds the focus, as
    // a drag does) gives column 0.
    SendMessage(field, MSG_MOUSE_DOWN, PackPoint(field->x - 9, field->y + 3));
    EXPECT_EQ(Caret(), 0);
}

TEST_F(TextFieldTest, AClickCountsFromTheFirstVisibleColumn)
{
    MakeField(WF_VISIBLE | WF_BORDER, 34, 17);  // four columns
    SetText("abcdefgh");
    Press(KEY_RIGHT, 8);
    desktop->DrawAll();  // scrolls to column 5
    ASSERT_EQ(ScrollColumn(), 5);
    ClickField(9, 5);
    EXPECT_EQ(Caret(), 6);
}

TEST_F(TextFieldTest, ADragMovesTheCaretAndKeepsTheAnchor)
{
    MakeField();
    SetText("selection");
    desktop->Press(77 + 8 + 2, 95 + 4);  // caret 1
    desktop->HoldAt(77 + 48 + 2, 95 + 4);
    EXPECT_EQ(Caret(), 6);
    EXPECT_EQ(Anchor(), 1);
    desktop->HoldAt(77 + 300, 95 + 4);  // far right: the end
    EXPECT_EQ(Caret(), 9);
    desktop->Release(77 + 300, 95 + 4);
    EXPECT_EQ(Anchor(), 1);
}

TEST_F(TextFieldTest, AClickInAMultiLineFieldPicksTheRowAndItsLastPosition)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 80, 60);
    SetText("ab\ncd efgh ijk");  // lines start at 0, 3 and 11
    struct Case {
        const char* what;
        int32_t dx, dy;
        int32_t caret;
    };
    const Case cases[] = {
        {"row 0, column 1", 9, 3, 1},
        {"row 0 right of its end lands on the line feed", 60, 3, 2},
        {"row 1, column 4", 33, 15, 7},
        {"row 1 right of its end", 79, 15, 10},
        {"row 2 right of the text's end", 79, 29, 14},
        {"below the last row", 5, 58, 14},
    };
    for (const Case& c : cases) {
        ClickField(c.dx, c.dy);
        EXPECT_EQ(Caret(), c.caret) << c.what;
    }
}

// Right of a short line, at a column that would count past the end of the
// whole text, a click still lands on that line's last position.
TEST_F(TextFieldTest, AClickFarRightOfAShortLineStaysOnThatLine)
{
    MakeField(WF_VISIBLE | WF_BORDER | WF_EXTRA, 196, 60);
    struct Case {
        const char* text;
        int32_t dy;
        int32_t caret;
    };
    const Case cases[] = {
        {"ab\ncdefgh", 3, 2},  // row 0, column 11: the line feed
        {"ab\n", 3, 2},        // the line feed that ends the text
        {"ab\n", 17, 3},       // the empty last line: the end
        {"ab\ncdefgh", 17, 9},  // the last line: the end
    };
    for (const Case& c : cases) {
        SetText(c.text);
        ClickField(8 * 11 + 1, c.dy);
        EXPECT_EQ(Caret(), c.caret) << c.text << " row " << c.dy / 14;
    }
}

}  // namespace
