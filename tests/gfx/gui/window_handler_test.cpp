// WindowHandler: the frame, title bar, close box and border in pixels, and
// moving and resizing.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

using WindowHandlerTest = GuiTest;

TEST_F(WindowHandlerTest, DrawsFaceTitleBarCloseBoxAndBorder)
{
    // The bar colour follows WF_FOCUS alone, and WF_CLOSING only swaps the two edge colours of the
    // close box, so each case fixes just these three colours.
    struct Case {
        bool focused;
        bool closing;
        uint32_t bar;
        uint32_t boxLight;
        uint32_t boxDark;
    };
    const Case cases[] = {
        {true, false, DARK_CYAN, WHITE, DARK_GREY},
        {false, false, DARK_GREY, WHITE, DARK_GREY},
        {true, true, DARK_CYAN, DARK_GREY, WHITE},  // the box held down looks pressed
    };
    for (const Case& c : cases) {
        ClearScreen();
        uint32_t flags = WF_VISIBLE | WF_BORDER | WF_TITLE | WF_EXTRA;
        flags |= c.focused ? WF_FOCUS : 0;
        flags |= c.closing ? WF_CLOSING : 0;
        WindowTree dialog(NewWindow(nullptr, "Palette", 20, 30, 150, 70, flags, -1,
                                    WindowHandler));
        Picture expected;
        expected.Fill(20, 30, 150, 70, GREY);
        // The bar lies 2 pixels inside the frame on the left, top and right: 20 + 2, 30 + 2 and
        // 150 - 4 = 146 wide.
        expected.Fill(22, 32, 146, 15, c.bar);
        expected.Text(TextFont, "Palette", 22, 32, WHITE);
        // The close box starts 14 pixels left of the frame's right edge and 4 below its top: 20 +
        // 150 - 14 = 156 and 30 + 4 = 34.
        expected.Fill(156, 34, 10, 10, GREY);
        PaintCross(expected, 156, 34);
        expected.Edge(156, 34, 10, 10, c.boxLight, c.boxDark);
        expected.Edge(20, 30, 150, 70, WHITE, DARK_GREY);
        DrawWindow(dialog, 0, 0);
        EXPECT_TRUE(expected.MatchesScreen()) << "focused " << c.focused << " closing "
                                              << c.closing;
    }
    // The last case is still on the screen. The counted area, x 22 to 81, leaves out the close box
    // and the border, so the white found there can only be title text.
    EXPECT_GT(ScreenPixelsOf(WHITE, 22, 32, 60, 15), 20);  // the title drew
}

TEST_F(WindowHandlerTest, TheTitleStopsShortOfTheCloseBox)
{
    // The title's box ends 15 pixels from the right edge: with 8-pixel cells
    // from x + 2, ten characters end left of it.
    WindowTree dialog(NewWindow(nullptr, "ABCDEFGHIJKLMNOP", 0, 0, 100, 40,
                                WF_VISIBLE | WF_TITLE, -1, WindowHandler));
    Picture expected;
    expected.Fill(0, 0, 100, 40, GREY);
    // There is no WF_FOCUS, so the bar is grey. There is no WF_EXTRA either, so no close box is
    // drawn, yet the title is cut as if one were there.
    expected.Fill(2, 2, 96, 15, DARK_GREY);
    // Ten cells end at 2 + 10 * 8 = 82, inside the limit of 100 - 15 = 85. An eleventh would end
    // at 90.
    expected.Text(TextFont, "ABCDEFGHIJ", 2, 2, WHITE);
    DrawWindow(dialog, 0, 0);
    EXPECT_TRUE(expected.MatchesScreen());
}

TEST_F(WindowHandlerTest, WithoutTitleOrExtrasOnlyTheFaceAndBorder)
{
    WindowTree plain(NewWindow(nullptr, "ignored", 5, 6, 30, 20, WF_VISIBLE | WF_BORDER, -1,
                               WindowHandler));
    Picture expected;
    expected.Fill(5, 6, 30, 20, GREY);
    expected.Edge(5, 6, 30, 20, WHITE, DARK_GREY);
    DrawWindow(plain, 0, 0);
    EXPECT_TRUE(expected.MatchesScreen());
}

TEST_F(WindowHandlerTest, MoveToANegativePositionKeepsTheChildrenRelative)
{
    WindowTree dialog(NewWindow(nullptr, nullptr, 40, 40, 100, 60, 0, 1, WindowHandler));
    Window* child = NewWindow(dialog, nullptr, 7, 9, 10, 10, 0, 2, RecordingHandler);
    WindowValue target = PackPoint(-5, 3);
    // x sits in the low 16 bits, so -5 is stored as 65536 - 5 = 0xFFFB and MSG_MOVE has to read it
    // back as signed.
    EXPECT_EQ(target & 0xFFFF, 0xFFFBu);
    EXPECT_EQ(SendMessage(dialog, MSG_MOVE, target), 0);
    EXPECT_EQ(dialog->x, -5);
    EXPECT_EQ(dialog->y, 3);
    EXPECT_EQ(child->x, 7);
    EXPECT_EQ(child->y, 9);
    MessageLog.clear();
    DrawWindow(dialog, 0, 0);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{2, MSG_DRAW, PackPoint(-5, 3)}}));
}

TEST_F(WindowHandlerTest, ResizeTakesBothHalvesUnsigned)
{
    WindowTree dialog(NewWindow(nullptr, nullptr, 0, 0, 100, 60, 0, 1, WindowHandler));
    EXPECT_EQ(SendMessage(dialog, MSG_RESIZE, PackSize(200, 80)), 0);
    EXPECT_EQ(dialog->width, 200);
    EXPECT_EQ(dialog->height, 80);
    // Both values are above 32767. Read as signed halves, the way MSG_MOVE reads a position, they
    // would come out as -25536 and -1.
    SendMessage(dialog, MSG_RESIZE, PackSize(40000, 65535));
    EXPECT_EQ(dialog->width, 40000);
    EXPECT_EQ(dialog->height, 65535);
}

TEST_F(WindowHandlerTest, OtherMessagesAreRoutedToTheChildren)
{
    WindowTree dialog(NewWindow(nullptr, nullptr, 10, 10, 100, 60, 0, 1, WindowHandler));
    Window* child = NewWindow(dialog, nullptr, 5, 5, 10, 10, 0, 2, RecordingHandler);
    MessageLog.clear();
    // The dialog takes off its own corner, 17 - 10 = 7, which falls inside the child's 5 to 14.
    // The child gets the point in its parent's coordinates and its own x and y are not subtracted.
    SendMessage(dialog, MSG_MOUSE_DOWN, PackPoint(17, 17));
    EXPECT_TRUE(child->flags & WF_FOCUS);
    EXPECT_EQ(LoggedOf(MSG_MOUSE_DOWN).back(), (LoggedMessage{2, MSG_MOUSE_DOWN,
                                                              PackPoint(7, 7)}));
}

}  // namespace
