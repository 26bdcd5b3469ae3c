// ButtonHandler: when a click fires, and the pressed and released looks.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

// Two buttons sit in a dialog whose handler records what it hears, so a click is judged by the
// messages that reach the parent. Positions of the buttons are relative to the dialog at (50, 50):
// A covers (60..99, 80..99) on the screen and B (110..149, 80..99).
class ButtonTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        dialog = NewWindow(nullptr, "Dialog", 50, 50, 200, 100, 7, -1, RecordingWindowHandler);
        a = NewWindow(dialog, "A", 10, 30, 40, 20, 7, 100, ButtonHandler);
        b = NewWindow(dialog, "B", 60, 30, 40, 20, 7, 101, ButtonHandler);
        // Drops whatever was logged while the windows were being made, so the tests count just
        // their own clicks.
        MessageLog.clear();
    }
    void TearDown() override
    {
        // The buttons are the dialog's children and are not freed separately. The windows go
        // before the base fixture is taken down.
        FreeWindow(dialog);
        GuiTest::TearDown();
    }
    // The notifications the dialog heard from its buttons.
    size_t Fired(int32_t id) const { return LoggedOf(id).size(); }

    Window* dialog;
    Window* a;
    Window* b;
};

// The click lands at (70, 90), which is (10, 10) within A. The pressed flag must be gone
// afterwards, or the button would stay armed for a later release.
TEST_F(ButtonTest, AClickThatStartsAndEndsOnTheButtonFiresOnce)
{
    DesktopStandIn desktop(dialog);
    desktop.Click(50 + 20, 50 + 40);
    EXPECT_EQ(Fired(100), 1u);
    EXPECT_EQ(Fired(101), 0u);
    EXPECT_EQ(LoggedOf(100).front().value, 0u);
    EXPECT_FALSE(a->flags & BUTTON_PRESSED);
}

TEST_F(ButtonTest, PressAndReleaseOnDifferentPlacesFireNothing)
{
    struct Case {
        const char* what;
        int32_t pressX, pressY, releaseX, releaseY;
    };
    // The point (200, 130) is inside the dialog but on neither button, while (300, 190) is past
    // the dialog's edges at 249 and 149. In the first and last case the release misses A, which
    // must still drop its pressed flag.
    const Case cases[] = {
        {"press on A, release on B", 70, 90, 120, 90},
        {"press on the face, release on A", 200, 130, 70, 90},
        {"press on A, release outside the dialog", 70, 90, 300, 190},
    };
    for (const Case& c : cases) {
        MessageLog.clear();
        DesktopStandIn desktop(dialog);
        desktop.Press(c.pressX, c.pressY);
        desktop.HoldAt(c.releaseX, c.releaseY);
        desktop.Release(c.releaseX, c.releaseY);
        EXPECT_EQ(Fired(100) + Fired(101), 0u) << c.what;
        EXPECT_FALSE(a->flags & BUTTON_PRESSED) << c.what;
        EXPECT_FALSE(b->flags & BUTTON_PRESSED) << c.what;
    }
    // The buttons are idle again: a proper click on B still fires.
    DesktopStandIn desktop(dialog);
    desktop.Click(120, 90);
    EXPECT_EQ(Fired(101), 1u);
}

// With no parent there is nobody to notify, yet the release must still be handled and clear the
// flag.
TEST_F(ButtonTest, AButtonWithoutAParentFiresToNobody)
{
    WindowTree lone(NewWindow(nullptr, "Lone", 0, 0, 40, 20, 7, 100, ButtonHandler));
    SendMessage(lone, MSG_MOUSE_DOWN, PackPoint(5, 5));
    EXPECT_EQ(SendMessage(lone, MSG_MOUSE_UP, PackPoint(5, 5)), 0);
    EXPECT_FALSE(lone->flags & BUTTON_PRESSED);
}

// The button's picture at (ax, ay), 25 x 19 with the caption "OK".
void PaintButton(Picture& picture, int32_t ax, int32_t ay, bool pressed)
{
    // The edge goes on last, over the fill and the caption. A pressed button moves its caption one
    // pixel right and down and swaps the light and dark sides.
    picture.Fill(ax, ay, 25, 19, GREY);
    int32_t shift = pressed ? 1 : 0;
    picture.Text(ButtonFont, "OK", ax + 2 + shift, ay + 2 + shift, BLACK);
    picture.Edge(ax, ay, 25, 19, pressed ? DARK_GREY : WHITE, pressed ? WHITE : DARK_GREY);
}

TEST_F(ButtonTest, LooksPressedOnlyWhileHeldAndThePointerIsOverIt)
{
    WindowTree ok(NewWindow(nullptr, "OK", 0, 0, 25, 19, 7, 100, ButtonHandler));
    struct Case {
        const char* what;
        bool held;
        int32_t mouseX, mouseY;
        bool looksPressed;
    };
    // Drawn with the parent at (100, 60), so the button covers (100..124,
    // 60..78).
    const Case cases[] = {
        {"idle, pointer over it", false, 110, 70, false},
        {"held, pointer over it", true, 110, 70, true},
        {"held, pointer on its last pixel", true, 124, 78, true},
        {"held, pointer just off its right edge", true, 125, 70, false},
        {"held, pointer elsewhere", true, 10, 10, false},
    };
    for (const Case& c : cases) {
        ClearScreen();
        if (c.held)
            ok->flags |= BUTTON_PRESSED;
        else
            ok->flags &= ~BUTTON_PRESSED;
        MouseX = c.mouseX;
        MouseY = c.mouseY;
        Picture expected;
        PaintButton(expected, 100, 60, c.looksPressed);
        DrawWindow(ok, 100, 60);
        EXPECT_TRUE(expected.MatchesScreen()) << c.what;
        // Guards against two pictures that agree just because the caption is missing from both.
        EXPECT_GT(ScreenPixelsOf(BLACK), 10) << c.what;
    }
}

TEST_F(ButtonTest, ALongCaptionWrapsAtWords)
{
    WindowTree button(NewWindow(nullptr, "Yes please", 0, 0, 50, 40, 7, 100, ButtonHandler));
    Picture expected;
    expected.Fill(10, 10, 50, 40, GREY);
    // "Yes " ends at 2 + 9 + 8 + 7 + 5 = 31; "please" (40) would reach the
    // box's right edge at 48, so it goes to the next row.
    expected.Text(ButtonFont, "Yes ", 12, 12, BLACK);
    // The second row lies 14 pixels below the first, 12 + 14 = 26. The space stays at the end of
    // the first row, so this word starts at the left margin.
    expected.Text(ButtonFont, "please", 12, 26, BLACK);
    expected.Edge(10, 10, 50, 40, WHITE, DARK_GREY);
    DrawWindow(button, 10, 10);
    EXPECT_TRUE(expected.MatchesScreen());
}

}  // namespace
