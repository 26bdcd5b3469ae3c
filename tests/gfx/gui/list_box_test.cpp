// ListBoxHandler: its items, selection, rows and clicks, its own scroll bar,
// its picture, and running out of memory.
#include "gfx/gui/window.h"

#include <memory>
#include <string>

#include "gui_fixture.h"

namespace {

constexpr int32_t LIST_ID = 92;

class ListBoxTest : public GuiTest {
protected:
    // A list at (10, 20) in a recording dialog at (40, 30).
    void MakeList(int32_t height, uint32_t flags = WF_VISIBLE | WF_BORDER | WF_EXTRA,
                  int32_t width = 100)
    {
        dialog = NewWindow(nullptr, nullptr, 40, 30, 200, 150, 0, 1, RecordingHandler);
        list = NewWindow(dialog, nullptr, 10, 20, width, height, flags, LIST_ID, ListBoxHandler);
        ASSERT_NE(list, nullptr);
        bar = FindChild(list, LIST_SCROLL_BAR_ID);
        desktop = std::make_unique<DesktopStandIn>(dialog);
        MessageLog.clear();
    }
    void TearDown() override
    {
        if (dialog)
            FreeWindow(dialog);
        GuiTest::TearDown();
    }
    void Add(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            ASSERT_EQ(SendMessage(list, LB_ADD, PointerValue(text)), 0);
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        auto** texts = reinterpret_cast<char**>(list->data[1]);
        for (WindowValue i = 0; i < list->data[2]; ++i)
            items.emplace_back(texts[i]);
        return items;
    }
    int32_t Selected() const { return SendMessage(list, LB_GETSEL, 0); }
    int32_t Top() const { return static_cast<int32_t>(list->data[4]); }
    int32_t BarThumb() const { return static_cast<int32_t>(bar->data[1]); }
    // A click at a point relative to the list's top-left corner.
    void ClickList(int32_t dx, int32_t dy) { desktop->Click(50 + dx, 50 + dy); }
    std::vector<LoggedMessage> Selections() const { return LoggedOf(LB_SELECTED); }
    static WindowValue SelectedValue(int32_t index)
    {
        return uint32_t{LIST_ID} << 16 | (static_cast<uint32_t>(index) & 0xFFFF);
    }

    Window* dialog = nullptr;
    Window* list = nullptr;
    Window* bar = nullptr;
    std::unique_ptr<DesktopStandIn> desktop;
};

TEST_F(ListBoxTest, ItsScrollBarRunsDownItsRightEdge)
{
    MakeList(60);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 89);
    EXPECT_EQ(bar->y, 0);
    EXPECT_EQ(bar->width, 11);
    EXPECT_EQ(bar->height, 60);
    EXPECT_EQ(bar->flags, WF_VISIBLE | WF_EXTRA | WF_ALLOCATED);
    EXPECT_EQ(bar->handler, ScrollBarHandler);
    EXPECT_EQ(Selected(), 0);

    WindowTree plain(NewWindow(nullptr, nullptr, 0, 0, 50, 50, 3, 1, ListBoxHandler));
    EXPECT_EQ(plain->child, nullptr);
}

TEST_F(ListBoxTest, AddAppendsInsertPutsFirstAndBothCopyTheText)
{
    MakeList(60);
    char text[] = "middle";
    SendMessage(list, LB_ADD, PointerValue(text));
    text[0] = 'X';
    Add({"last"});
    SendMessage(list, LB_INSERT, PointerValue("first"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"first", "middle", "last"}));
    EXPECT_EQ(list->data[3], 3u);  // one slot more for each item
    EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), 2);
}

TEST_F(ListBoxTest, ThreeItemsInSixtyPixelsGiveRangeTwoAndAThirtyEightPixelThumb)
{
    MakeList(60);
    Add({"one", "two", "three"});
    EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), 2);
    // The thumb fills rows 10..47 of the bar: pressing row 47 grabs it,
    // row 48 does not.
    desktop->Press(50 + 94, 50 + 48);
    EXPECT_FALSE(bar->flags & SB_DRAGGING);
    desktop->Release(50 + 94, 50 + 48);
    desktop->Press(50 + 94, 50 + 47);
    EXPECT_TRUE(bar->flags & SB_DRAGGING);
    // Dragged one pixel down: position 1, and the list scrolls there.
    desktop->HoldAt(50 + 94, 50 + 48);
    desktop->Release(50 + 94, 50 + 48);
    EXPECT_EQ(BarThumb(), 1);
    EXPECT_EQ(SendMessage(bar, SB_GETPOS, 0), 1);
    EXPECT_EQ(Top(), 1);
}

TEST_F(ListBoxTest, TheDownArrowScrollsUntilOnlyTheLastItemIsOnTop)
{
    MakeList(60);
    Add({"one", "two", "three"});
    for (int i = 0; i < 4; ++i)
        ClickList(94, 55);
    EXPECT_EQ(Top(), 2);
    EXPECT_EQ(BarThumb(), 2);
    ClickList(94, 3);
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(BarThumb(), 1);
    ClickList(94, 3);
    ClickList(94, 3);
    EXPECT_EQ(Top(), 0);
    // No selection changed on the way.
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(Selections().empty());
}

TEST_F(ListBoxTest, ScrollingAnEmptyListStaysAtTheTop)
{
    MakeList(60);
    SendMessage(list, SB_LINE_DOWN, 0);
    EXPECT_EQ(Top(), 0);
    SendMessage(list, SB_THUMB, 0);
    EXPECT_EQ(Top(), 0);
    for (int32_t paging : {SB_PAGE_UP, SB_PAGE_DOWN})
        EXPECT_EQ(SendMessage(list, paging, 0), 0);
    EXPECT_EQ(Top(), 0);
}

TEST_F(ListBoxTest, AClickOnARowSelectsTheItemShownThere)
{
    MakeList(60);
    Add({"one", "two", "three", "four"});
    SendMessage(list, SB_LINE_DOWN, 0);  // "two" in the first row
    ClickList(20, 1 + 14 + 3);  // the second row: "three"
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Selections(), (std::vector<LoggedMessage>{{1, LB_SELECTED, SelectedValue(2)}}));
    // The press went on to DefaultHandler: the scroll bar lost nothing it had.
    EXPECT_FALSE(bar->flags & WF_FOCUS);
}

TEST_F(ListBoxTest, AClickBelowTheLastItemKeepsTheSelectionButStillTells)
{
    MakeList(60);
    Add({"one", "two"});
    SendMessage(list, LB_SETSEL, 1);
    ClickList(20, 1 + 2 * 14 + 5);  // the third row is empty
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Selections(), (std::vector<LoggedMessage>{{1, LB_SELECTED, SelectedValue(1)}}));
}

TEST_F(ListBoxTest, AClickInTheScrollBarsColumnIsTheBarsAlone)
{
    MakeList(60);
    Add({"one", "two", "three"});
    ClickList(89, 30);  // the trough, beside the first rows
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(Selections().empty());
    // The bar took the press and the focus.
    EXPECT_EQ(list->child, bar);
    EXPECT_TRUE(bar->flags & WF_FOCUS);
    // A later press on a row takes the focus back from the bar.
    ClickList(20, 3);
    EXPECT_FALSE(bar->flags & WF_FOCUS);
}

TEST_F(ListBoxTest, WithoutAScrollBarTheWholeWidthSelects)
{
    MakeList(60, WF_VISIBLE | WF_BORDER);
    Add({"one", "two"});
    ClickList(95, 1 + 14 + 2);
    EXPECT_EQ(Selected(), 1);
    SendMessage(list, SB_THUMB, 0);
    EXPECT_EQ(Top(), 0);
}

TEST_F(ListBoxTest, SetSelClampsIntoTheList)
{
    MakeList(60);
    struct Case {
        int32_t index;
        int32_t selected;
    };
    Add({"a", "b", "c"});
    for (const Case& c : {Case{7, 2}, Case{-4, 0}, Case{1, 1}, Case{3, 2}}) {
        EXPECT_EQ(SendMessage(list, LB_SETSEL, static_cast<WindowValue>(c.index)), 0);
        EXPECT_EQ(Selected(), c.selected) << c.index;
    }
    SendMessage(list, LB_CLEAR, 0);
    for (int32_t index : {0, 5, -1}) {
        SendMessage(list, LB_SETSEL, static_cast<WindowValue>(index));
        EXPECT_EQ(Selected(), -1) << index;
    }
}

TEST_F(ListBoxTest, DeleteRemovesOneItemInRangeAndNothingElse)
{
    MakeList(60);
    Add({"a", "b", "c"});
    SendMessage(list, LB_SETSEL, 2);
    long live = LiveAllocations();
    for (WindowValue index : {WindowValue{3}, static_cast<WindowValue>(-1)})
        EXPECT_EQ(SendMessage(list, LB_DELETE, index), -1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SendMessage(list, LB_DELETE, 1), 0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(LiveAllocations(), live - 1);
    EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), 1);
    EXPECT_EQ(Selected(), 2);  // left as it was
}

TEST_F(ListBoxTest, ClearDropsAndFreesTheTextsButKeepsTheArray)
{
    MakeList(60);
    long live = LiveAllocations();
    Add({"a", "b", "c"});
    SendMessage(list, LB_SETSEL, 2);
    SendMessage(list, SB_LINE_DOWN, 0);
    WindowValue array = list->data[1];
    EXPECT_EQ(SendMessage(list, LB_CLEAR, 0), 0);
    EXPECT_EQ(LiveAllocations(), live + 1);  // the array alone
    EXPECT_EQ(list->data[1], array);
    EXPECT_EQ(list->data[3], 3u);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(Items().empty());
    Add({"again"});
    EXPECT_EQ(Items(), (std::vector<std::string>{"again"}));
    EXPECT_EQ(list->data[1], array);  // room was left
}

TEST_F(ListBoxTest, FreeingTheListFreesItsItemsAndItsBar)
{
    MakeList(60);
    Add({"a", "b", "c"});
    FreeWindow(dialog);
    dialog = nullptr;
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(ListBoxTest, AnAddWithoutMemoryKeepsTheList)
{
    struct Case {
        const char* what;
        bool spareSlot;  // a deleted item left room: only the copy allocates
        long failing;
    };
    const Case cases[] = {
        {"the array cannot grow", false, 1},
        {"the array grew, the copy fails", false, 2},
        {"a spare slot, the copy fails", true, 1},
    };
    for (int32_t message : {LB_ADD, LB_INSERT}) {
        for (const Case& c : cases) {
            MakeList(60);
            Add({"a", "b"});
            if (c.spareSlot)
                SendMessage(list, LB_DELETE, 1);
            std::vector<std::string> before = Items();
            int32_t range = SendMessage(bar, SB_GETRANGE, 0);
            ErrorFlags = 0;
            FailAllocationAt(c.failing);
            EXPECT_EQ(SendMessage(list, message, PointerValue("new")), -1) << c.what;
            FailAllocationAt(0);
            ExpectMemoryError("Not enough memory for adding a ListBox string.");
            EXPECT_EQ(Items(), before) << c.what;
            EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), range) << c.what;
            // The list still works and gives everything back.
            Add({"later"});
            EXPECT_EQ(Items().size(), before.size() + 1) << c.what;
            FreeWindow(dialog);
            dialog = nullptr;
            EXPECT_EQ(LeakedBlocks(), 0) << c.what;
        }
    }
}

TEST_F(ListBoxTest, AListWhoseScrollBarCannotBeMadeIsNotMade)
{
    WindowTree parent(NewWindow(nullptr, nullptr, 0, 0, 200, 150, 0, 1, RecordingHandler));
    FailAllocationAt(2);  // the list's record, then its bar's
    EXPECT_EQ(NewWindow(parent, nullptr, 10, 20, 100, 60, 0x103, LIST_ID, ListBoxHandler),
              nullptr);
    ExpectMemoryError("Not enough memory for new window.");
    EXPECT_EQ(parent->child, nullptr);
    EXPECT_EQ(LeakedBlocks(), 1);  // the parent alone
}

TEST_F(ListBoxTest, DrawsRowsTheSelectionAndTheBarOverTheRightEdge)
{
    MakeList(60);
    Add({"alpha", "beta", "gamma", "delta", "epsilon"});
    SendMessage(list, LB_SETSEL, 2);
    SendMessage(list, SB_LINE_DOWN, 0);  // rows show beta, gamma, delta; gamma selected
    ClearScreen();
    // The list covers (50..149, 50..109); four rows of 14 fit in 58.
    Picture expected;
    expected.Fill(50, 50, 100, 60, WHITE);
    expected.Edge(50, 50, 100, 60, DARK_GREY, LIGHT_GREY);
    expected.Fill(51, 51 + 14, 98, 14, KHAKI);
    expected.Text(TextFont, "beta", 51, 51, BLACK);
    expected.Text(TextFont, "gamma", 51, 65, BLACK);
    expected.Text(TextFont, "delta", 51, 79, BLACK);
    expected.Text(TextFont, "epsilon", 51, 93, BLACK);
    // The bar, a child, over the right 11 columns: range 4, so a thumb 36
    // long with a travel of 4, one pixel down for the first line.
    PaintBar(expected, 139, 50, 60, false, false, 1, 36);
    DrawWindow(dialog, 0, 0);
    EXPECT_TRUE(expected.MatchesScreen());
    EXPECT_GT(ScreenPixelsOf(BLACK, 51, 51, 80, 56), 60);
}

}  // namespace
