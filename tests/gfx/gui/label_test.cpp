// LabelHandler: word-wrapped white text with no background.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

using LabelTest = GuiTest;

TEST_F(LabelTest, DrawsWrappedTextOnWhateverIsBehindIt)
{
    FillRect(Screen, 0, 0, 320, 200, GREY);
    // 8-pixel cells in a box 64 wide: "Unable to " is 80 wide, so "to"
    // moves down; "rom." follows "save" on the second row.
    WindowTree label(NewWindow(nullptr, "Unable to save rom.", 2, 20, 64, 60, WF_VISIBLE, -1,
                               LabelHandler));
    Picture expected;
    expected.Text(TextFont, "Unable ", 12, 30, WHITE);
    expected.Text(TextFont, "to save ", 12, 44, WHITE);
    expected.Text(TextFont, "rom.", 12, 58, WHITE);
    DrawWindow(label, 10, 10);
    EXPECT_TRUE(expected.MatchesScreen());
    EXPECT_GT(ScreenPixelsOf(WHITE), 30);
}

TEST_F(LabelTest, HandlesNothingButDrawing)
{
    WindowTree label(NewWindow(nullptr, "Text", 0, 0, 60, 20, WF_VISIBLE, -1, LabelHandler));
    for (int32_t message : {MSG_MOUSE_DOWN, MSG_KEY, MSG_MOVE, MSG_RESIZE, MSG_FOCUS})
        EXPECT_EQ(SendMessage(label, message, PackPoint(3, 3)), 0);
    EXPECT_EQ(label->x, 0);
    EXPECT_EQ(label->width, 60);
    SendMessage(label, MSG_DRAW, 0);
    label->flags &= ~WF_VISIBLE;
    ClearScreen();
    DrawWindow(label, 0, 0);
    EXPECT_EQ(ScreenPixelsOf(WHITE), 0);
}

}  // namespace
