// ScrollBarHandler: geometry and positions, presses on its parts, dragging
// the thumb, paging while held, and its picture.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

constexpr int32_t BAR_ID = 91;

// Builds a recording parent with one bar inside. Pointer events enter through the parent, which
// logs them and passes them on through DefaultHandler, and the bar's notifications come back to
// the same parent, so MessageLog holds both directions.
class ScrollBarTest : public GuiTest {
protected:
    // A bar 11 wide at (5, 10) in a recording parent at (100, 20).
    void MakeBar(int32_t height, uint32_t range, uint32_t flags = WF_VISIBLE | WF_EXTRA)
    {
        // MakeBar overwrites these pointers without freeing anything, so a test that calls it
        // again must first free `parent` and set it to null.
        parent = NewWindow(nullptr, nullptr, 100, 20, 50, 150, 0, 1, RecordingHandler);
        bar = NewWindow(parent, nullptr, 5, 10, 11, height, flags, BAR_ID, ScrollBarHandler);
        ASSERT_NE(bar, nullptr);
        SendMessage(bar, SB_SETRANGE, range);
        desktop = std::make_unique<DesktopStandIn>(parent);
        // Drops whatever creation and SB_SETRANGE logged, so a test starts with an empty log.
        MessageLog.clear();
    }
    void TearDown() override
    {
        // The window goes before the base class closes the graphics mode; a test that freed it
        // already leaves null here.
        if (parent)
            FreeWindow(parent);
        GuiTest::TearDown();
    }
    // The thumb's offset in pixels below the up arrow, not a position: offset 17 puts its first
    // row at 10 + 17 = 27.
    int32_t Thumb() const { return static_cast<int32_t>(bar->data[1]); }
    // Screen position of a row of the bar.
    static int32_t Row(int32_t by) { return 20 + 10 + by; }
    // Screen column 109, the fifth of the bar's 11 columns (105 to 115).
    static constexpr int32_t COLUMN = 100 + 5 + 4;
    // The notifications the parent heard, without the desktop's own messages.
    std::vector<LoggedMessage> Notifications() const
    {
        std::vector<LoggedMessage> found;
        for (const LoggedMessage& m : MessageLog)
            if (m.message >= 50)
                found.push_back(m);
        return found;
    }
    // The value a notification carries: the bar's id in the high half, the position in the low
    // half. Position 1 gives 0x5B0001.
    static WindowValue FromBar(int32_t low = 0) { return uint32_t{BAR_ID} << 16 | uint32_t(low); }

    Window* parent = nullptr;
    Window* bar = nullptr;
    std::unique_ptr<DesktopStandIn> desktop;
};

TEST_F(ScrollBarTest, PositionsAndThumbOffsetsConvertThroughTheTravel)
{
    struct Case {
        int32_t height;
        uint32_t range;
        uint32_t position;
        int32_t thumb;      // after SB_SETPOS(position)
        int32_t readBack;   // SB_GETPOS then
    };
    // The two arrows take 10 rows each, so height 60 leaves 40 for thumb and travel. Both
    // conversions round down: 35 x 500 / 1000 = 17.5 becomes 17, and 17 x 1000 / 35 = 485.7 reads
    // back as 485, not 500. Only a travel equal to the range brings every position back exactly.
    const Case cases[] = {
        {60, 2, 1, 1, 1},         // thumb 38 long, travel 2: a pixel a position
        {60, 2, 2, 2, 2},
        {60, 0, 5, 0, 0},         // no range: no thumb offset, position 0
        {60, 1000, 500, 17, 485},  // thumb 5 long, travel 35: 35 x 500 / 1000
        {60, 1000, 1000, 35, 1000},
        {100, 63, 30, 30, 30},    // a channel of the palette dialog: 17 long, travel 63
        {20, 7, 3, 0, 0},         // no room for a thumb to move
    };
    for (const Case& c : cases) {
        MakeBar(c.height, c.range);
        EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), static_cast<int32_t>(c.range));
        EXPECT_EQ(SendMessage(bar, SB_SETPOS, c.position), 0);
        EXPECT_EQ(Thumb(), c.thumb) << "height " << c.height << " range " << c.range;
        EXPECT_EQ(SendMessage(bar, SB_GETPOS, 0), c.readBack)
            << "height " << c.height << " range " << c.range;
        FreeWindow(parent);
        parent = nullptr;
    }
}

TEST_F(ScrollBarTest, SetRangeLeavesTheThumbWhereItWas)
{
    MakeBar(60, 2);
    SendMessage(bar, SB_SETPOS, 2);
    SendMessage(bar, SB_SETRANGE, 1000);
    // The stored offset is kept as it is, although 2 pixels now stand for another position than
    // before.
    EXPECT_EQ(Thumb(), 2);
}

TEST_F(ScrollBarTest, ArrowsSendLinesOnceThenPagesWhileHeld)
{
    MakeBar(60, 1000);
    SendMessage(bar, SB_SETPOS, 500);  // thumb rows 27..31
    desktop->Press(COLUMN, Row(4));
    EXPECT_TRUE(bar->flags & SB_UP_HELD);
    // The pointer has not moved since the press, so each call sends MSG_MOUSE_HELD without a drag,
    // and each such frame yields one page.
    desktop->HoldAt(COLUMN, Row(4));
    desktop->HoldAt(COLUMN, Row(4));
    desktop->Release(COLUMN, Row(4));
    EXPECT_FALSE(bar->flags & SB_UP_HELD);
    EXPECT_EQ(Notifications(), (std::vector<LoggedMessage>{{1, SB_LINE_UP, FromBar()},
                                                           {1, SB_PAGE_UP, FromBar()},
                                                           {1, SB_PAGE_UP, FromBar()}}));

    MessageLog.clear();
    desktop->Press(COLUMN, Row(55));
    EXPECT_TRUE(bar->flags & SB_DOWN_HELD);
    desktop->HoldAt(COLUMN, Row(55));
    desktop->Release(COLUMN, Row(55));
    EXPECT_FALSE(bar->flags & SB_DOWN_HELD);
    EXPECT_EQ(Notifications(), (std::vector<LoggedMessage>{{1, SB_LINE_DOWN, FromBar()},
                                                           {1, SB_PAGE_DOWN, FromBar()}}));
}

TEST_F(ScrollBarTest, HeldInTheTroughPagesTowardsThePointer)
{
    MakeBar(60, 1000);
    SendMessage(bar, SB_SETPOS, 500);  // thumb rows 27..31
    struct Case {
        int32_t by;
        std::vector<LoggedMessage> heard;
    };
    // The press in the trough is silent; the single page comes from the held frame. The cases
    // share one bar, so they also rely on the thumb staying put when a page is sent.
    const Case cases[] = {
        {26, {{1, SB_PAGE_UP, FromBar()}}},
        {33, {{1, SB_PAGE_DOWN, FromBar()}}},
        {32, {}},  // just below the thumb: neither
    };
    for (const Case& c : cases) {
        MessageLog.clear();
        desktop->Press(COLUMN, Row(c.by));
        desktop->HoldAt(COLUMN, Row(c.by));
        desktop->Release(COLUMN, Row(c.by));
        EXPECT_EQ(Notifications(), c.heard) << "row " << c.by;
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbSendsTheNewPosition)
{
    MakeBar(60, 2);  // thumb rows 10..47, travel 2
    desktop->Press(COLUMN, Row(20));
    EXPECT_TRUE(bar->flags & SB_DRAGGING);
    // The press stores the pointer's row in the bar and the thumb's offset at that moment; a drag
    // adds the distance from that row to that offset. Row 21 gives 0 + 21 - 20 = 1.
    EXPECT_EQ(bar->data[2], 20u);
    EXPECT_EQ(bar->data[3], 0u);
    desktop->HoldAt(COLUMN, Row(21));
    EXPECT_EQ(Thumb(), 1);
    // Row 90 would give 70, which is cut to the travel of 2; row 0 below would give -20, which is
    // cut to 0. The column plays no part.
    desktop->HoldAt(COLUMN + 30, Row(90));  // far below, and off the bar
    EXPECT_EQ(Thumb(), 2);
    desktop->HoldAt(COLUMN, Row(0));
    EXPECT_EQ(Thumb(), 0);
    desktop->Release(COLUMN, Row(0));
    EXPECT_FALSE(bar->flags & SB_DRAGGING);
    // Each move sent its position; holding on the thumb never pages.
    EXPECT_EQ(Notifications(), (std::vector<LoggedMessage>{{1, SB_THUMB, FromBar(1)},
                                                           {1, SB_THUMB, FromBar(2)},
                                                           {1, SB_THUMB, FromBar(0)}}));
    // After the release a move drags nothing.
    SendMessage(bar, MSG_MOUSE_DRAG, PackPoint(5, 10 + 30));
    // Were the drag still on, row 30 would have moved the thumb to the end of its travel.
    EXPECT_EQ(Thumb(), 0);
}

TEST_F(ScrollBarTest, WithoutARangeTheThumbIgnoresDrags)
{
    MakeBar(60, 0);
    desktop->Press(COLUMN, Row(30));
    // The trough can be grabbed even though no thumb is drawn for range 0, but there is no travel,
    // so the drag neither moves anything nor notifies the parent.
    EXPECT_TRUE(bar->flags & SB_DRAGGING);
    desktop->HoldAt(COLUMN, Row(35));
    desktop->Release(COLUMN, Row(35));
    EXPECT_EQ(Thumb(), 0);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ScrollBarTest, DrawsArrowsTroughAndThumb)
{
    struct Case {
        const char* what;
        uint32_t range;
        uint32_t position;
        uint32_t held;
        int32_t thumbTop, thumbLength;
    };
    const Case cases[] = {
        {"range 2 at 1", 2, 1, 0, 1, 38},
        {"range 1000 at 500, up held", 1000, 500, SB_UP_HELD, 17, 5},
        {"range 1000 at the end, down held", 1000, 1000, SB_DOWN_HELD, 35, 5},
        {"no range: no thumb", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MakeBar(60, c.range);
        SendMessage(bar, SB_SETPOS, c.position);
        // Sets the held look directly, with no press that would also send messages.
        bar->flags |= c.held;
        ClearScreen();
        // Picture copies Screen when it is made, so the clearing must come before it and the
        // drawing after it.
        Picture expected;
        PaintBar(expected, 105, 30, 60, c.held & SB_UP_HELD, c.held & SB_DOWN_HELD, c.thumbTop,
                 c.thumbLength);
        DrawWindow(parent, 0, 0);
        EXPECT_TRUE(expected.MatchesScreen()) << c.what;
        FreeWindow(parent);
        parent = nullptr;
    }
}

TEST_F(ScrollBarTest, DrawsOnlyWithBothVisibleAndExtra)
{
    for (uint32_t flags : {WF_VISIBLE, WF_EXTRA}) {
        MakeBar(60, 2, flags);
        ClearScreen();
        DrawWindow(parent, 0, 0);
        // Looks for the trough and the arrow faces; both colours differ from the cleared screen's
        // 0, so one painted pixel of either would show.
        EXPECT_EQ(ScreenPixelsOf(LIGHT_GREY) + ScreenPixelsOf(GREY), 0) << flags;
        FreeWindow(parent);
        parent = nullptr;
    }
}

TEST_F(ScrollBarTest, OtherMessagesDoNothing)
{
    MakeBar(60, 2);
    // A bar that obeyed the move or the resize would take 1 from the packed point, which the
    // checks on x and height would catch.
    for (int32_t message : {MSG_KEY, MSG_MOVE, MSG_RESIZE, MSG_FOCUS, 24, 52})
        EXPECT_EQ(SendMessage(bar, message, PackPoint(1, 1)), 0);
    EXPECT_EQ(bar->x, 5);
    EXPECT_EQ(bar->height, 60);
    EXPECT_TRUE(Notifications().empty());
}

}  // namespace
