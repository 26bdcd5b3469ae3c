// Building, freeing, finding and drawing window trees.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

using WindowTest = GuiTest;

TEST_F(WindowTest, NewWindowStoresItsFieldsAndPutsTheNewestChildFirst)
{
    WindowTree dialog(NewWindow(nullptr, "Dialog", 10, 20, 100, 80, WF_VISIBLE, -1,
                                RecordingHandler));
    ASSERT_NE(dialog.window, nullptr);
    EXPECT_STREQ(dialog->title, "Dialog");
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->width, 100);
    EXPECT_EQ(dialog->height, 80);
    // WF_ALLOCATED is added to the caller's flags by NewWindow. FreeWindow must not release a
    // record that lacks it.
    EXPECT_EQ(dialog->flags, WF_VISIBLE | WF_ALLOCATED);
    EXPECT_EQ(dialog->parent, nullptr);
    for (WindowValue word : dialog->data)
        EXPECT_EQ(word, 0u);

    Window* first = NewWindow(dialog, nullptr, 0, 0, 5, 5, 0, 1, RecordingHandler);
    Window* second = NewWindow(dialog, nullptr, 0, 0, 5, 5, 0, 2, RecordingHandler);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dialog->child, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->parent, dialog.window);
    // Each window heard MSG_CREATE with value 0, and nothing else yet.
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{
                              {-1, MSG_CREATE, 0}, {1, MSG_CREATE, 0}, {2, MSG_CREATE, 0}}));
}

TEST_F(WindowTest, ARefusedCreationLinksNothingAndSendsNoDestroy)
{
    WindowTree dialog(NewWindow(nullptr, "Dialog", 0, 0, 100, 80, WF_VISIBLE, -1,
                                RecordingHandler));
    // Counted once the dialog exists, so the comparison below covers only what the refused child
    // took and gave back.
    long live = LiveAllocations();
    MessageLog.clear();
    EXPECT_EQ(NewWindow(dialog, nullptr, 0, 0, 5, 5, 0, 7, RefusingHandler), nullptr);
    EXPECT_EQ(dialog->child, nullptr);
    EXPECT_EQ(LiveAllocations(), live);
    // The refusing handler hears MSG_CREATE but no MSG_DESTROY follows, so a handler that refuses
    // gets no later message in which to release anything it had already taken.
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{7, MSG_CREATE, 0}}));
    // A refusal is the handler's business: no message of the window's own.
    EXPECT_EQ(ErrorFlags, 0u);
}

TEST_F(WindowTest, NewWindowWithoutMemoryReportsAndLinksNothing)
{
    WindowTree dialog(NewWindow(nullptr, "Dialog", 0, 0, 100, 80, WF_VISIBLE, -1,
                                RecordingHandler));
    MessageLog.clear();
    // The dialog already has its memory, so the allocation that fails is the one for the child's
    // record.
    FailAllocationAt(1);
    EXPECT_EQ(NewWindow(dialog, nullptr, 0, 0, 5, 5, 0, 7, RecordingHandler), nullptr);
    ExpectMemoryError("Not enough memory for new window.");
    EXPECT_EQ(dialog->child, nullptr);
    // The record is allocated before MSG_CREATE is sent, so without memory the handler is never
    // called.
    EXPECT_TRUE(MessageLog.empty());
}

TEST_F(WindowTest, FreeWindowDestroysInnermostFirstAndTheDialogLast)
{
    // dialog -> {list -> {bar}, button}; the button was made last, so it is
    // the head of the dialog's children and goes first.
    Window* dialog = NewWindow(nullptr, "Dialog", 0, 0, 100, 80, WF_VISIBLE, 1, RecordingHandler);
    Window* list = NewWindow(dialog, nullptr, 0, 0, 50, 50, 0, 2, RecordingHandler);
    NewWindow(list, nullptr, 0, 0, 5, 5, 0, 3, RecordingHandler);
    NewWindow(dialog, nullptr, 0, 0, 5, 5, 0, 4, RecordingHandler);
    MessageLog.clear();
    FreeWindow(dialog);
    // A window hears MSG_DESTROY only after all its children have: the list (2) waits for its bar
    // (3), and the dialog (1) waits for everything.
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{4, MSG_DESTROY, 0},
                                                      {3, MSG_DESTROY, 0},
                                                      {2, MSG_DESTROY, 0},
                                                      {1, MSG_DESTROY, 0}}));
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(WindowTest, FreeWindowLeavesRecordsItDidNotAllocate)
{
    // The braces zero the record, so its links are null and WF_ALLOCATED is clear. With garbage
    // there, FreeWindow could follow wild pointers or try to free stack memory.
    Window local{};
    local.handler = RecordingHandler;
    local.id = 9;
    Window* child = NewWindow(&local, nullptr, 0, 0, 5, 5, 0, 1, RecordingHandler);
    ASSERT_EQ(local.child, child);
    MessageLog.clear();
    FreeWindow(&local);  // frees the child, and must not free the stack record
    // The stack record still gets its MSG_DESTROY, after its child's. Only the release of its
    // memory is left out.
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_DESTROY, 0}, {9, MSG_DESTROY, 0}}));
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(WindowTest, NewWindowFromTableBuildsTheChildrenInOrder)
{
    // The first row is the parent and the later rows are its children. The zero row with a null
    // handler closes the table; a null title does not, as the text field's row shows.
    const WindowDescriptor table[] = {
        {"Goto", 75, 75, 200, 60, 7, 200, RecordingWindowHandler},
        {nullptr, 2, 20, 196, 17, 3, 201, TextFieldHandler},
        {"OK", 160, 39, 25, 19, 7, 100, ButtonHandler},
        {"Cancel", 100, 39, 55, 19, 7, 101, ButtonHandler},
        {nullptr, 0, 0, 0, 0, 0, 0, nullptr},
    };
    WindowTree dialog(NewWindowFromTable(table));
    ASSERT_NE(dialog.window, nullptr);
    EXPECT_EQ(dialog->parent, nullptr);
    EXPECT_EQ(dialog->id, 200);
    // The last made is first.
    Window* child = dialog->child;
    for (int32_t id : {101, 100, 201}) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->id, id);
        EXPECT_EQ(child->parent, dialog.window);
        child = child->next;
    }
    EXPECT_EQ(child, nullptr);
    Window* ok = FindChild(dialog, 100);
    ASSERT_NE(ok, nullptr);
    // The position is stored as the table gives it, relative to the dialog. It is not turned into
    // the screen position 75 + 160 = 235.
    EXPECT_EQ(ok->x, 160);
    EXPECT_EQ(ok->y, 39);
    EXPECT_EQ(ok->width, 25);
    EXPECT_EQ(ok->height, 19);
    EXPECT_STREQ(ok->title, "OK");
    EXPECT_EQ(ok->flags, 7u | WF_ALLOCATED);
}

TEST_F(WindowTest, NewWindowFromTableFreesThePartlyBuiltTreeWhenAChildFails)
{
    // The refusal comes in the third row, so there is a window before it to clean up and one after
    // it that must not be attempted.
    const WindowDescriptor table[] = {
        {"Dialog", 0, 0, 100, 60, 7, 1, RecordingWindowHandler},
        {"A", 0, 0, 10, 10, 7, 2, RecordingHandler},
        {"B", 0, 0, 10, 10, 7, 3, RefusingHandler},
        {"C", 0, 0, 10, 10, 7, 4, RecordingHandler},
        {nullptr, 0, 0, 0, 0, 0, 0, nullptr},
    };
    EXPECT_EQ(NewWindowFromTable(table), nullptr);
    EXPECT_EQ(LeakedBlocks(), 0);
    // C was never made; A and the dialog were freed with MSG_DESTROY.
    EXPECT_EQ(LoggedOf(MSG_DESTROY),
              (std::vector<LoggedMessage>{{2, MSG_DESTROY, 0}, {1, MSG_DESTROY, 0}}));
    // The three are the dialog, A and B. B is told of its creation and refuses, which is why it
    // shows up here but not among the destroyed.
    EXPECT_TRUE(LoggedOf(MSG_CREATE).size() == 3);
}

TEST_F(WindowTest, NewWindowFromTableWithoutMemory)
{
    const WindowDescriptor table[] = {
        {"Dialog", 0, 0, 100, 60, 7, 1, RecordingWindowHandler},
        {"A", 0, 0, 10, 10, 7, 2, RecordingHandler},
        {nullptr, 0, 0, 0, 0, 0, 0, nullptr},
    };
    // Failing the first allocation stops the dialog itself. Failing the second stops A when the
    // dialog already exists and has to be freed again.
    for (long failing : {1L, 2L}) {
        // Cleared on each pass, so that the error left by the first failure cannot satisfy the
        // check for the second.
        ErrorFlags = 0;
        FailAllocationAt(failing);
        EXPECT_EQ(NewWindowFromTable(table), nullptr) << "allocation " << failing;
        ExpectMemoryError("Not enough memory for new window.");
        EXPECT_EQ(LeakedBlocks(), 0) << "allocation " << failing;
    }
}

TEST_F(WindowTest, FindChildSearchesOnlyDirectChildren)
{
    WindowTree dialog(NewWindow(nullptr, "Dialog", 0, 0, 200, 100, 7, -1, WindowHandler));
    Window* list = NewWindow(dialog, nullptr, 10, 10, 60, 60, 0x103, 90, ListBoxHandler);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(FindChild(dialog, 90), list);
    // The list's own scroll bar is found only by asking the list.
    EXPECT_EQ(FindChild(dialog, LIST_SCROLL_BAR_ID), nullptr);
    // The bar was made by the list box itself, as a child of the list, so a caller holding only
    // the dialog has to find the list first.
    ASSERT_NE(FindChild(list, LIST_SCROLL_BAR_ID), nullptr);
    EXPECT_EQ(FindChild(list, LIST_SCROLL_BAR_ID)->parent, list);
    EXPECT_EQ(FindChild(dialog, 12345), nullptr);
}

TEST_F(WindowTest, DrawWindowDrawsParentsFirstAndChildrenRelativeToThem)
{
    Window* top = NewWindow(nullptr, nullptr, 30, 40, 100, 80, 0, 1, RecordingHandler);
    WindowTree tree(top);
    Window* inner = NewWindow(top, nullptr, 5, 6, 50, 50, 0, 2, RecordingHandler);
    NewWindow(inner, nullptr, 1, 1, 5, 5, 0, 3, RecordingHandler);
    NewWindow(top, nullptr, 7, 8, 5, 5, 0, 4, RecordingHandler);
    MessageLog.clear();
    // The zeros are the origin for the top window's own position. Window 3 is told 30 + 5 and 40 +
    // 6, its parent's corner on the screen, and its own (1, 1) is not included. None of these
    // windows has WF_VISIBLE, yet each gets MSG_DRAW: whether to paint is left to the handler.
    DrawWindow(top, 0, 0);
    // Each gets its parent's screen position; the head child (4) first.
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_DRAW, PackPoint(0, 0)},
                                                      {4, MSG_DRAW, PackPoint(30, 40)},
                                                      {2, MSG_DRAW, PackPoint(30, 40)},
                                                      {3, MSG_DRAW, PackPoint(35, 46)}}));
}

TEST_F(WindowTest, AnInvisibleWindowDrawsNothingButItsVisibleChildrenDo)
{
    // WF_BORDER and WF_TITLE are set without WF_VISIBLE, so any frame or title pixel on the screen
    // would break the match.
    WindowTree dialog(NewWindow(nullptr, "Hidden", 10, 10, 100, 60, WF_BORDER | WF_TITLE, -1,
                                WindowHandler));
    NewWindow(dialog, "Shown", 10, 30, 60, 14, WF_VISIBLE, -1, LabelHandler);
    Picture expected;
    // A hidden parent still sets the origin for its children: 10 + 10 = 20 and 10 + 30 = 40.
    expected.Text(TextFont, "Shown", 20, 40, WHITE);
    DrawWindow(dialog, 0, 0);
    EXPECT_TRUE(expected.MatchesScreen());
    EXPECT_GT(ScreenPixelsOf(WHITE), 0);
}

// A dialog as the editor's would be: title, close box, a list with its bar,
// a text field and two buttons, driven through the desktop stand-in.
TEST_F(WindowTest, DrawWindowDrawsAWholeDialog)
{
    Window* dialog = NewWindow(nullptr, "Palette", 20, 10, 280, 170, 0x107, -1, WindowHandler);
    WindowTree tree(dialog);
    Window* list = NewWindow(dialog, nullptr, 10, 25, 120, 60, 0x103, 90, ListBoxHandler);
    Window* field = NewWindow(dialog, nullptr, 140, 25, 120, 17, 3, 201, TextFieldHandler);
    NewWindow(dialog, "OK", 140, 60, 25, 19, 7, 100, ButtonHandler);
    NewWindow(dialog, "Cancel", 170, 60, 55, 19, 7, 101, ButtonHandler);
    for (const char* item : {"one", "two", "three"})
        SendMessage(list, LB_ADD, PointerValue(item));
    // Selections count from 0, so this picks "two", the row painted on khaki below.
    SendMessage(list, LB_SETSEL, 1);
    DesktopStandIn desktop(dialog);
    // The field's screen corner is (20 + 140, 10 + 25) = (160, 35), so the click lands 5 pixels
    // inside it both ways.
    desktop.Click(165, 40);  // into the field
    desktop.TypeText("abc");
    {
        // Shift counts as held only while this object lives. The inner braces end the hold before
        // anything is drawn or pressed.
        HeldKey shift(0x2A);
        desktop.Type(0xCB);
        desktop.Type(0xCB);  // "bc" selected, the caret after "a"
    }

    // Everything but the OK button and the field's caret, which change.
    auto paintDialog = [](Picture& p) {
        p.Fill(20, 10, 280, 170, GREY);
        p.Fill(22, 12, 276, 15, DARK_CYAN);
        p.Text(TextFont, "Palette", 22, 12, WHITE);
        p.Fill(286, 14, 10, 10, GREY);
        PaintCross(p, 286, 14);
        p.Edge(286, 14, 10, 10, WHITE, DARK_GREY);
        p.Edge(20, 10, 280, 170, WHITE, DARK_GREY);
        // The list at (30, 35) and its bar: range 2, a 38-pixel thumb on top.
        p.Fill(30, 35, 120, 60, WHITE);
        p.Edge(30, 35, 120, 60, DARK_GREY, LIGHT_GREY);
        // Rows are 14 pixels high and start at 36, so the second is at 36 + 14 = 50. The khaki
        // runs to x 148, under the scroll bar that starts at 139, so the bar has to be painted
        // after it.
        p.Fill(31, 50, 118, 14, KHAKI);
        p.Text(TextFont, "one", 31, 36, BLACK);
        p.Text(TextFont, "two", 31, 50, BLACK);
        p.Text(TextFont, "three", 31, 64, BLACK);
        PaintBar(p, 139, 35, 60, false, false, 0, 38);
        // The field at (160, 35) with "bc" on khaki.
        p.Fill(160, 35, 120, 17, WHITE);
        p.Edge(160, 35, 120, 17, DARK_GREY, LIGHT_GREY);
        // The text starts at 161 in 8-pixel cells, so "bc" begins at 161 + 8 = 169 and covers 2 *
        // 8 = 16 pixels.
        p.Fill(169, 36, 16, 14, KHAKI);
        p.Text(FieldFont, "abc", 161, 36, BLACK);
        // Cancel at (190, 70).
        p.Fill(190, 70, 55, 19, GREY);
        p.Text(ButtonFont, "Cancel", 192, 72, BLACK);
        p.Edge(190, 70, 55, 19, WHITE, DARK_GREY);
    };

    ClearScreen();
    Picture focusedField;
    paintDialog(focusedField);
    // The caret stands at the left end of the selection, since Shift with the two Left presses
    // moved it back from the end of the text to just after "a".
    focusedField.VLine(169, 36, 14, BLACK);  // the caret
    focusedField.Fill(160, 70, 25, 19, GREY);
    focusedField.Text(ButtonFont, "OK", 162, 72, BLACK);
    focusedField.Edge(160, 70, 25, 19, WHITE, DARK_GREY);
    desktop.DrawAll();
    EXPECT_TRUE(focusedField.MatchesScreen()) << "the field focused";

    // OK held down with the pointer on it: pressed, and the field has lost
    // the focus to it, so no caret.
    desktop.Press(170, 78);
    ClearScreen();
    Picture pressedButton;
    // The same painter serves again, so the selection must stay khaki although the field has lost
    // the focus. Only the caret goes.
    paintDialog(pressedButton);
    pressedButton.Fill(160, 70, 25, 19, GREY);
    // A pressed button moves its text one pixel right and down, from (162, 72) to (163, 73), and
    // swaps its edge colours.
    pressedButton.Text(ButtonFont, "OK", 163, 73, BLACK);
    pressedButton.Edge(160, 70, 25, 19, DARK_GREY, WHITE);
    desktop.DrawAll();
    EXPECT_TRUE(pressedButton.MatchesScreen()) << "OK held";
    EXPECT_FALSE(field->flags & WF_FOCUS);
}

}  // namespace
