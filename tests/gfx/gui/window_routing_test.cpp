// DefaultHandler: the focus rule among siblings and the routing of keys and
// the mouse to the focused or hit child.
#include "gfx/gui/window.h"

#include "gui_fixture.h"

namespace {

class RoutingTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A parent at (100, 50) with three children; a and b overlap in
        // (30..39, 10..19), c lies apart. Made a, b, c: the list is c, b, a.
        parent = NewWindow(nullptr, nullptr, 100, 50, 120, 80, 0, 1, RecordingHandler);
        a = NewWindow(parent, nullptr, 20, 10, 20, 10, 0, 10, RecordingHandler);
        b = NewWindow(parent, nullptr, 30, 10, 20, 10, 0, 20, RecordingHandler);
        c = NewWindow(parent, nullptr, 80, 40, 20, 20, 0, 30, RecordingHandler);
        MessageLog.clear();
    }
    void TearDown() override
    {
        FreeWindow(parent);
        GuiTest::TearDown();
    }

    // A press at the screen point, as the parent's own parent passes it on.
    void PressAt(int32_t x, int32_t y) { SendMessage(parent, MSG_MOUSE_DOWN, PackPoint(x, y)); }

    std::vector<int32_t> ChildOrder() const
    {
        std::vector<int32_t> ids;
        for (Window* w = parent->child; w; w = w->next)
            ids.push_back(w->id);
        return ids;
    }

    Window* parent;
    Window* a;
    Window* b;
    Window* c;
};

TEST_F(RoutingTest, TheClickedChildMovesToTheHeadAndTakesTheFocusFromTheOldOne)
{
    PressAt(100 + 85, 50 + 45);  // c, the head
    ASSERT_TRUE(c->flags & WF_FOCUS);
    MessageLog.clear();

    // Both a and b are under (135, 65); b is nearer the head.
    PressAt(100 + 35, 50 + 15);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_MOUSE_DOWN, PackPoint(135, 65)},
                                                      {30, MSG_UNFOCUS, 0},
                                                      {20, MSG_FOCUS, 0},
                                                      {20, MSG_MOUSE_DOWN, PackPoint(35, 15)}}));
    EXPECT_EQ(ChildOrder(), (std::vector<int32_t>{20, 30, 10}));
    EXPECT_FALSE(c->flags & WF_FOCUS);
    EXPECT_TRUE(b->flags & WF_FOCUS);

    // Pressing the focused head again changes nothing but the press.
    MessageLog.clear();
    PressAt(100 + 45, 50 + 12);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_MOUSE_DOWN, PackPoint(145, 62)},
                                                      {20, MSG_MOUSE_DOWN, PackPoint(45, 12)}}));
}

TEST_F(RoutingTest, AClickOnTheEmptyFaceDropsTheFocusSoKeysReachNobody)
{
    PressAt(100 + 25, 50 + 12);  // a
    ASSERT_EQ(parent->child, a);
    ASSERT_TRUE(a->flags & WF_FOCUS);
    SendMessage(parent, MSG_KEY, 0x1E0061);
    EXPECT_EQ(LoggedOf(MSG_KEY).back(), (LoggedMessage{10, MSG_KEY, 0x1E0061}));

    MessageLog.clear();
    PressAt(100 + 5, 50 + 70);  // no child there
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_MOUSE_DOWN, PackPoint(105, 120)},
                                                      {10, MSG_UNFOCUS, 0}}));
    EXPECT_FALSE(a->flags & WF_FOCUS);
    EXPECT_EQ(ChildOrder(), (std::vector<int32_t>{10, 30, 20}));

    MessageLog.clear();
    SendMessage(parent, MSG_KEY, 0x1E0061);
    SendMessage(parent, MSG_MOUSE_DRAG, PackPoint(125, 62));
    SendMessage(parent, MSG_MOUSE_HELD, PackPoint(125, 62));
    EXPECT_EQ(MessageLog.size(), 3u);  // the parent's own three, passed to nobody
}

TEST_F(RoutingTest, DragsAndHeldButtonsReachTheFocusedHeadInItsParentsCoordinates)
{
    PressAt(100 + 85, 50 + 45);  // c
    MessageLog.clear();
    // Points left of and above the parent go negative in 16-bit halves.
    SendMessage(parent, MSG_MOUSE_DRAG, PackPoint(90, 45));
    SendMessage(parent, MSG_MOUSE_HELD, PackPoint(300, 100));
    EXPECT_EQ(LoggedOf(MSG_MOUSE_DRAG).back(), (LoggedMessage{30, MSG_MOUSE_DRAG,
                                                              PackPoint(-10, -5)}));
    EXPECT_EQ(LoggedOf(MSG_MOUSE_HELD).back(), (LoggedMessage{30, MSG_MOUSE_HELD,
                                                              PackPoint(200, 50)}));
    EXPECT_EQ(PointX(LoggedOf(MSG_MOUSE_DRAG).back().value), -10);
}

TEST_F(RoutingTest, AReleaseGoesToTheChildUnderItWithoutChangingFocusOrOrder)
{
    PressAt(100 + 85, 50 + 45);  // c takes the focus
    MessageLog.clear();
    SendMessage(parent, MSG_MOUSE_UP, PackPoint(100 + 22, 50 + 11));  // over a only
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{{1, MSG_MOUSE_UP, PackPoint(122, 61)},
                                                      {10, MSG_MOUSE_UP, PackPoint(22, 11)}}));
    EXPECT_EQ(ChildOrder(), (std::vector<int32_t>{30, 20, 10}));
    EXPECT_TRUE(c->flags & WF_FOCUS);

    MessageLog.clear();
    SendMessage(parent, MSG_MOUSE_UP, PackPoint(100 + 5, 50 + 70));  // over nothing
    EXPECT_EQ(MessageLog.size(), 1u);
}

TEST_F(RoutingTest, DoneGoesToTheHeadFocusedOrNot)
{
    SendMessage(parent, MSG_MOUSE_DONE, 0);
    EXPECT_EQ(LoggedOf(MSG_MOUSE_DONE),
              (std::vector<LoggedMessage>{{1, MSG_MOUSE_DONE, 0}, {30, MSG_MOUSE_DONE, 0}}));
}

TEST_F(RoutingTest, LosingTheFocusPassesDownTheFocusedChain)
{
    // A grandchild inside c, focused through two presses.
    Window* grandchild = NewWindow(c, nullptr, 2, 2, 5, 5, 0, 31, RecordingHandler);
    PressAt(100 + 80 + 3, 50 + 40 + 3);
    ASSERT_TRUE(grandchild->flags & WF_FOCUS);
    MessageLog.clear();

    parent->flags &= ~WF_FOCUS;
    SendMessage(parent, MSG_UNFOCUS, 0);
    EXPECT_EQ(MessageLog, (std::vector<LoggedMessage>{
                              {1, MSG_UNFOCUS, 0}, {30, MSG_UNFOCUS, 0}, {31, MSG_UNFOCUS, 0}}));
    EXPECT_FALSE(c->flags & WF_FOCUS);
    EXPECT_FALSE(grandchild->flags & WF_FOCUS);
}

TEST_F(RoutingTest, EveryOtherMessageIsLeftAlone)
{
    for (int32_t message : {MSG_CREATE, MSG_CLOSE, MSG_RESIZE, MSG_MOVE, MSG_FOCUS, 20, 56})
        EXPECT_EQ(DefaultHandler(parent, message, 0x12345), 0);
    EXPECT_TRUE(MessageLog.empty());
}

}  // namespace
