// The desktop in the program's own parts: its stack, the values handlers
// set, drawing from the bottom up, and one step at a time of keys, presses
// and releases, moving, resizing, the capture and closing.
#include "editor/dialogs/desktop.h"

#include "editor/dialogs/desktop_fixture.h"
#include "editor/gui_colors.h"
#include "gfx/display/error.h"

namespace {

TEST_F(DesktopTest, CreateKeepsItsRectangleAndAsksForTheColoursAgain)
{
    GuiColorsValid = 1;
    Desktop* other = CreateDesktop(10, 20, 300, 150);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->x, 10);
    EXPECT_EQ(other->y, 20);
    EXPECT_EQ(other->width, 300);
    EXPECT_EQ(other->height, 150);
    EXPECT_EQ(other->count, 0);
    EXPECT_EQ(other->head, nullptr);
    EXPECT_EQ(GuiColorsValid, 0);
    DestroyDesktop(other);
    DestroyDesktop(nullptr);
}

TEST_F(DesktopTest, CreateWithoutMemoryReportsIt)
{
    FailAllocationAt(1);
    EXPECT_EQ(CreateDesktop(0, 0, 320, 200), nullptr);
    ExpectMemoryError("Not enough memory for GUI.");
}

TEST_F(DesktopTest, AddPutsOnTopWithoutFocusAndFindSearchesFromTheHead)
{
    Window* a = Add(5, 0, 0, 10, 10);
    Window* b = Add(6, 0, 0, 10, 10);
    Window* c = Add(5, 0, 0, 10, 10);
    EXPECT_EQ(Stack(), (std::vector<int32_t>{5, 6, 5}));
    EXPECT_EQ(desktop->count, 3);
    for (Window* w : {a, b, c})
        EXPECT_FALSE(w->flags & WF_FOCUS);
    EXPECT_EQ(FindWindow(desktop, 5), c);
    EXPECT_EQ(FindWindow(desktop, 6), b);
    EXPECT_EQ(FindWindow(desktop, 7), nullptr);
    EXPECT_TRUE(DesktopHolds(desktop, a));
}

TEST_F(DesktopTest, RemoveUnlinksAndFreesTheFirstWithTheIdOrSaysMinusOne)
{
    Add(1, 0, 0, 10, 10);
    Window* middle = Add(2, 0, 0, 10, 10);
    Add(3, 0, 0, 10, 10);
    MessageLog.clear();

    EXPECT_EQ(RemoveWindow(desktop, 9), -1);
    EXPECT_EQ(Stack(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(desktop->count, 3);
    EXPECT_TRUE(MessageLog.empty());

    EXPECT_EQ(RemoveWindow(desktop, 2), 0);
    EXPECT_FALSE(DesktopHolds(desktop, middle));
    EXPECT_EQ(Stack(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(desktop->count, 2);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{2, MSG_DESTROY, 0}}));
}

TEST_F(DesktopTest, DestroyFreesEveryWindowFromTheHeadDown)
{
    Desktop* other = CreateDesktop(0, 0, 320, 200);
    for (int32_t id : {1, 2, 3})
        AddWindow(other, NewWindow(nullptr, nullptr, 0, 0, 5, 5, 0, id, RecordingHandler));
    MessageLog.clear();
    DestroyDesktop(other);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{3, MSG_DESTROY, 0}, {2, MSG_DESTROY, 0}, {1, MSG_DESTROY, 0}}));
}

TEST_F(DesktopTest, SetDesktopValueSetsTheResultOrTheCloseRequest)
{
    EXPECT_EQ(SetDesktopValue(desktop, DESKTOP_RESULT, 7), 0);
    EXPECT_EQ(desktop->result, 7);
    EXPECT_EQ(SetDesktopValue(nullptr, DESKTOP_RESULT, 7), -1);
    EXPECT_EQ(SetDesktopValue(nullptr, DESKTOP_CLOSE_REQUEST, 42), 0);
    EXPECT_EQ(DesktopState.closeRequest, 42);
    EXPECT_EQ(SetDesktopValue(desktop, 2, 1), -1);
}

TEST_F(DesktopTest, TheBottomWindowIsDrawnFirstAndTheHeadOnTop)
{
    Add(1, 10, 10, 50, 40, WF_VISIBLE);
    Add(2, 30, 20, 50, 40, WF_VISIBLE | WF_BORDER);
    MessageLog.clear();
    DrawWindows(desktop->head);
    EXPECT_EQ(LoggedOf(MSG_DRAW), (std::vector<LoggedMessage>{{1, MSG_DRAW, 0}, {2, MSG_DRAW, 0}}));
    // The head's edge crosses the window below it.
    EXPECT_EQ(Screen->pixels[25 * 320 + 30], WHITE);
}

// Keys: one a step; the Shift keys are dropped and choose the shifted
// table; the character travels as a signed byte; without focus a key is
// lost, not kept for later.
TEST_F(DesktopTest, OneKeyAStepReachesTheFocusedHead)
{
    Window* dialog = Add(1, 0, 0, 100, 50);
    PushKeyCode(0x1E);  // a
    PushKeyCode(0x1E);
    UpdateDesktop(desktop);
    EXPECT_TRUE(LoggedOf(MSG_KEY).empty()) << "no focus yet: the key is lost";
    EXPECT_EQ(KeysWaiting(), 1);

    dialog->flags |= WF_FOCUS;
    UpdateDesktop(desktop);
    KeyState[KEY_LEFT_SHIFT] = 1;
    PushKeyCode(KEY_LEFT_SHIFT);
    PushKeyCode(0x1E);
    PushKeyCode(0x54);  // its character is 133 either way
    for (int step = 0; step < 4; ++step)
        UpdateDesktop(desktop);
    EXPECT_EQ(LoggedOf(MSG_KEY), (std::vector<LoggedMessage>{{1, MSG_KEY, 0x1E0000 | 'a'},
                                                             {1, MSG_KEY, 0x1E0000 | 'A'},
                                                             {1, MSG_KEY, 0x54FF85}}));
    EXPECT_EQ(KeysWaiting(), 0);
}

// A press inside a window focuses it and brings it on top; the body
// captures the press. A press outside every window unfocuses the head.
TEST_F(DesktopTest, APressRaisesFocusesAndCapturesTheWindowUnderIt)
{
    Window* low = Add(1, 10, 10, 100, 80);
    Window* high = Add(2, 150, 10, 100, 80);
    high->flags |= WF_FOCUS;
    MessageLog.clear();

    PressAt(50, 60);
    UpdateDesktop(desktop);
    EXPECT_EQ(Stack(), (std::vector<int32_t>{1, 2}));
    std::vector<LoggedMessage> expected = {{2, MSG_UNFOCUS, 0}, {1, MSG_FOCUS, 0}, {1, MSG_MOUSE_DOWN, PackPoint(50, 60)},
                                           {1, MSG_MOUSE_HELD, PackPoint(50, 60)}};
    std::vector<LoggedMessage> seen;
    for (const LoggedMessage& m : MessageLog)
        if (m.message != MSG_DRAW)
            seen.push_back(m);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(low->flags & WF_FOCUS);
    EXPECT_FALSE(high->flags & WF_FOCUS);
    EXPECT_TRUE(DesktopState.captured);
    EXPECT_EQ(DesktopState.capturedWindow, low);

    ReleaseAt(50, 60);
    UpdateDesktop(desktop);
    PressAt(300, 190);
    UpdateDesktop(desktop);
    EXPECT_FALSE(low->flags & WF_FOCUS);
    EXPECT_EQ(LoggedOf(MSG_UNFOCUS).back(), (LoggedMessage{1, MSG_UNFOCUS, 0}));
    EXPECT_FALSE(DesktopState.captured);
}

// While captured, the window hears of the held button every step and of
// each move; the release goes to the window under it, then the capture
// ends with MSG_MOUSE_DONE.
TEST_F(DesktopTest, TheCapturedWindowFollowsThePointerUntilTheRelease)
{
    Add(1, 10, 10, 100, 80);
    Add(2, 150, 10, 100, 80);
    PressAt(200, 50);
    UpdateDesktop(desktop);
    MessageLog.clear();

    UpdateDesktop(desktop);
    MoveTo(60, 40);
    UpdateDesktop(desktop);
    ReleaseAt(60, 40);
    UpdateDesktop(desktop);
    UpdateDesktop(desktop);
    std::vector<LoggedMessage> seen;
    for (const LoggedMessage& m : MessageLog)
        if (m.message != MSG_DRAW)
            seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<LoggedMessage>{{2, MSG_MOUSE_HELD, PackPoint(200, 50)},
                                                {2, MSG_MOUSE_HELD, PackPoint(60, 40)},
                                                {2, MSG_MOUSE_DRAG, PackPoint(60, 40)},
                                                {1, MSG_MOUSE_UP, PackPoint(60, 40)},
                                                {2, MSG_MOUSE_DONE, 0}}));
}

// The title bar moves the window with the pointer, the grabbed point kept
// under it, until the release.
TEST_F(DesktopTest, TheTitleBarDragsTheWindowUntilTheRelease)
{
    Window* dialog = Add(1, 75, 75, 120, 50);
    PressAt(100, 80);  // 25, 5 into the window
    UpdateDesktop(desktop);
    EXPECT_FALSE(DesktopState.captured);
    EXPECT_TRUE(LoggedOf(MSG_MOUSE_DOWN).empty());
    MoveTo(40, 30);
    UpdateDesktop(desktop);
    EXPECT_EQ(LoggedOf(MSG_MOVE).back(), (LoggedMessage{1, MSG_MOVE, PackPoint(15, 25)}));
    EXPECT_EQ(dialog->x, 15);
    EXPECT_EQ(dialog->y, 25);
    MoveTo(10, 2);  // the window goes past the screen's edge
    UpdateDesktop(desktop);
    EXPECT_EQ(dialog->x, -15);
    EXPECT_EQ(dialog->y, -3);

    ReleaseAt(10, 2);
    UpdateDesktop(desktop);
    MoveTo(200, 150);
    UpdateDesktop(desktop);
    EXPECT_EQ(dialog->x, -15);
    EXPECT_EQ(dialog->y, -3);
}

// The bottom-right 2 x 2 pixels of a resizable window drag its size; a size
// of 20 pixels or less a side is not asked for.
TEST_F(DesktopTest, TheCornerResizesAResizableWindow)
{
    Window* window = Add(1, 50, 40, 100, 60, WF_VISIBLE | WF_RESIZE);
    PressAt(149, 99);
    UpdateDesktop(desktop);
    EXPECT_NE(DesktopState.resizeAnchor, 0u);
    MoveTo(200, 150);
    UpdateDesktop(desktop);
    EXPECT_EQ(window->width, 151);
    EXPECT_EQ(window->height, 111);
    MoveTo(70, 150);
    UpdateDesktop(desktop);
    EXPECT_EQ(window->width, 151) << "20 pixels across are too few";
    ReleaseAt(70, 150);
    UpdateDesktop(desktop);
    EXPECT_EQ(DesktopState.resizeAnchor, 0u);

    // Without WF_RESIZE the corner is part of the body.
    Window* fixed = Add(2, 200, 100, 50, 50, WF_VISIBLE);
    PressAt(249, 149);
    UpdateDesktop(desktop);
    EXPECT_EQ(DesktopState.resizeAnchor, 0u);
    EXPECT_EQ(DesktopState.capturedWindow, fixed);
    ReleaseAt(249, 149);
    UpdateDesktop(desktop);
}

// The close box closes its window only when the press and the release are
// both on it; the box shows pressed while held.
TEST_F(DesktopTest, TheCloseBoxClosesOnAReleaseOverIt)
{
    Window* window = Add(4, 100, 50, 100, 60, WF_VISIBLE | WF_BORDER | WF_TITLE | WF_EXTRA);
    PressAt(190, 58);
    UpdateDesktop(desktop);
    EXPECT_TRUE(window->flags & WF_CLOSING);
    ReleaseAt(150, 80);
    UpdateDesktop(desktop);
    EXPECT_FALSE(window->flags & WF_CLOSING);
    EXPECT_EQ(Stack(), (std::vector<int32_t>{4}));

    PressAt(190, 58);
    UpdateDesktop(desktop);
    MessageLog.clear();
    ReleaseAt(191, 59);
    UpdateDesktop(desktop);
    EXPECT_EQ(Stack(), std::vector<int32_t>{});
    EXPECT_EQ(desktop->count, 0);
    EXPECT_EQ(LoggedOf(MSG_CLOSE), (std::vector<LoggedMessage>{{4, MSG_CLOSE, 0}}));
    EXPECT_EQ(LoggedOf(MSG_DESTROY), (std::vector<LoggedMessage>{{4, MSG_DESTROY, 0}}));
    EXPECT_EQ(DesktopState.closeRequest, 0);
}

// A window closed while it holds the capture (a key ended it with the
// button still down) is let go of: later steps send nothing to it.
TEST_F(DesktopTest, AClosedWindowIsNoLongerCaptured)
{
    Add(1, 10, 10, 100, 80);
    PressAt(50, 50);
    UpdateDesktop(desktop);
    ASSERT_TRUE(DesktopState.captured);
    SetDesktopValue(desktop, DESKTOP_CLOSE_REQUEST, 1);
    UpdateDesktop(desktop);
    EXPECT_EQ(desktop->head, nullptr);
    EXPECT_FALSE(DesktopState.captured);
    EXPECT_EQ(DesktopState.capturedWindow, nullptr);
    MessageLog.clear();
    MoveTo(60, 60);
    UpdateDesktop(desktop);
    ReleaseAt(60, 60);
    UpdateDesktop(desktop);
    EXPECT_TRUE(MessageLog.empty());
}

// A handler's result comes back from the step it was set in, and only that
// one; a press and a release of the same frame on a button both act in one
// step, so the button fires and its dialog closes there.
int32_t EndOnButton(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    if (message == 100) {
        SetDesktopValue(MainDesktop, DESKTOP_RESULT, 9);
        SetDesktopValue(MainDesktop, DESKTOP_CLOSE_REQUEST, window->id);
    }
    return WindowHandler(window, message, value);
}

TEST_F(DesktopTest, APressAndReleaseInOneStepFireTheButtonAndCloseTheDialog)
{
    Window* dialog = NewWindow(nullptr, "Q", 75, 75, 120, 50, 7, -1, EndOnButton);
    NewWindow(dialog, "Yes", 5, 20, 50, 20, 7, 100, ButtonHandler);
    AddWindow(desktop, dialog);
    EXPECT_EQ(UpdateDesktop(desktop), 0);
    PressAt(100, 105);
    ReleaseAt(100, 105);
    EXPECT_EQ(UpdateDesktop(desktop), 9);
    EXPECT_EQ(desktop->head, nullptr);
    EXPECT_EQ(LoggedOf(MSG_CLOSE), (std::vector<LoggedMessage>{{-1, MSG_CLOSE, 0}}));
    EXPECT_EQ(UpdateDesktop(desktop), 0);
}

// Presses and releases outside the desktop's rectangle are used up but do
// nothing; inside it, windows lie relative to its corner and get points in
// its coordinates.
TEST_F(DesktopTest, ADesktopAwayFromTheCornerCountsFromItsOwnOrigin)
{
    Desktop* other = CreateDesktop(100, 50, 200, 100);
    GuiColorsValid = 1;
    Window* window = NewWindow(nullptr, nullptr, 10, 10, 50, 40, WF_VISIBLE, 3, RecordingWindowHandler);
    AddWindow(other, window);
    PressAt(20, 20);  // outside the desktop, where the window would be at the screen's corner
    UpdateDesktop(other);
    EXPECT_EQ(MouseEvents & MOUSE_EVENT_LEFT_DOWN, 0u);
    EXPECT_TRUE(LoggedOf(MSG_MOUSE_DOWN).empty());
    PressAt(115, 65);
    UpdateDesktop(other);
    EXPECT_EQ(LoggedOf(MSG_MOUSE_DOWN), (std::vector<LoggedMessage>{{3, MSG_MOUSE_DOWN, PackPoint(15, 15)}}));
    ReleaseAt(115, 65);
    UpdateDesktop(other);
    // Drawn at the desktop's corner plus its own position.
    ClearScreen();
    DrawWindows(other->head, other->x, other->y);
    EXPECT_EQ(Screen->pixels[60 * 320 + 110], GREY);
    EXPECT_EQ(Screen->pixels[10 * 320 + 10], 0);
    DestroyDesktop(other);
}

}  // namespace
