// The palette editor in the program's own parts, on the desktop, each frame
// kept and the next click given after it: its window and bars, the levels it
// starts from (five bits a component), the arrows and the thumb with their
// limits, the display's entry following every move while EditorPalette
// waits for the close, what closing stores, Esc, and entry 255 left white on
// the display.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/dialogs/desktop_fixture.h"
#include "editor/palettes/color_dialog.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/io/palette.h"
#include "platform/host/host.h"
#include "platform/vga_dac.h"

namespace {

// The window at (50, 25): each bar's arrows, the close box, the swatch.
constexpr int BAR_X[3] = {60, 80, 100};
constexpr int UP_ARROW_Y = 50, DOWN_ARROW_Y = 120;
constexpr int CLOSE_X = 146, CLOSE_Y = 34;
constexpr int SWATCH_X = 110, SWATCH_Y = 85;

class ColorDialogTest : public ModalFramesTest<60> {
protected:
    void SetUp() override
    {
        ModalFramesTest::SetUp();
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            EditorPalette[i] = {.blue = uint8_t(i), .green = uint8_t(i), .red = uint8_t(i), .reserved = 0};
        SetPalette(EditorPalette);
    }

    // A press in one step and its release in the next.
    static std::vector<std::function<void()>> Clicks(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::function<void()>> steps;
        for (auto [x, y] : points) {
            steps.push_back([x, y] { PressAt(x, y); });
            steps.push_back([x, y] { ReleaseAt(x, y); });
        }
        return steps;
    }
    static DacColor Dac(int index) { return DacEntry(index); }
    static Window* Dialog() { return MainDesktop->head; }
};

bool IsColor(DacColor c, int red, int green, int blue)
{
    return c.red == red && c.green == green && c.blue == blue;
}

// A level L is the component 8 x L, which the DAC keeps as 2 x L.
constexpr int DacOfLevel(int level)
{
    return 2 * level;
}

// A bar of 80 pixels for 32 levels: a 29-pixel thumb that moves a pixel a
// level, full strength at the top (position 31 - level).
constexpr int ThumbOf(int level)
{
    return 31 - level;
}

TEST_F(ColorDialogTest, OpensOnTheEntrysLevelsAndClosingKeepsThem)
{
    EditorPalette[200] = {.blue = 50, .green = 100, .red = 200, .reserved = 0x5A};
    Window* seen = nullptr;
    afterFrame = Clicks({{CLOSE_X, CLOSE_Y}});
    afterFrame.insert(afterFrame.begin(), [&] {
        seen = Dialog();
        ASSERT_NE(seen, nullptr);
        EXPECT_STREQ(seen->title, "Pal #200");
        EXPECT_EQ(seen->x, 50);
        EXPECT_EQ(seen->y, 25);
        EXPECT_EQ(seen->width, 105);
        EXPECT_EQ(seen->height, 110);
        EXPECT_EQ(seen->flags & ~(WF_ALLOCATED | WF_FOCUS), 0x107u);
        EXPECT_TRUE(seen->flags & WF_FOCUS) << "it takes keys at once";
        EXPECT_EQ(seen->data[0], 25u);
        EXPECT_EQ(seen->data[1], 12u);
        EXPECT_EQ(seen->data[2], 6u);
        EXPECT_EQ(seen->data[3], 200u);
        int x = 5;
        for (int32_t id : {100, 101, 102}) {
            Window* bar = FindChild(seen, id);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->x, x);
            EXPECT_EQ(bar->y, 20);
            EXPECT_EQ(bar->width, 11);
            EXPECT_EQ(bar->height, 80);
            EXPECT_EQ(bar->flags & ~WF_ALLOCATED, 0x101u);
            EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), 31);
            x += 20;
        }
        EXPECT_EQ(FindChild(seen, 100)->data[SB_THUMB_WORD], WindowValue(ThumbOf(25)));
    });
    EditColorCommand(200);
    EXPECT_EQ(MainDesktop->head, nullptr);
    EXPECT_EQ(EditorPalette[200].red, 200);
    EXPECT_EQ(EditorPalette[200].green, 96);
    EXPECT_EQ(EditorPalette[200].blue, 48) << "each component keeps the five bits a SNES colour has";
    EXPECT_EQ(EditorPalette[200].reserved, 0x5A);
    EXPECT_TRUE(IsColor(Dac(200), 50, 24, 12));
    EXPECT_TRUE(IsColor(Dac(255), 63, 63, 63)) << "the display shows entry 255 white";
    EXPECT_EQ(EditorPalette[255].red, 255);
}

// The up arrows raise a level and the down arrows lower it, stopping at 31
// and 0; every step shows on the display at once and on the bar (its thumb
// going the way the arrow points), while EditorPalette keeps its colour
// until the close.
TEST_F(ColorDialogTest, TheArrowsStepALevelTheWayTheyPointWithinZeroToThirtyOne)
{
    EditorPalette[9] = {.blue = 252, .green = 40, .red = 0, .reserved = 0};
    SetPalette(EditorPalette);
    struct Step {
        int x, y;             // the click
        int red, green, blue;  // the levels after it
    };
    const Step steps[] = {
        {BAR_X[0], DOWN_ARROW_Y, 0, 5, 31},  // red at 0 stays 0
        {BAR_X[2], UP_ARROW_Y, 0, 5, 31},    // blue at 31 stays 31
        {BAR_X[1], DOWN_ARROW_Y, 0, 4, 31},
        {BAR_X[1], UP_ARROW_Y, 0, 5, 31},
        {BAR_X[1], UP_ARROW_Y, 0, 6, 31},
        {BAR_X[0], UP_ARROW_Y, 1, 6, 31},
    };
    for (const Step& step : steps) {
        afterFrame.push_back([step] { PressAt(step.x, step.y); });
        // The press has been handled: the display and the bar show the level.
        afterFrame.push_back([step] {
            ReleaseAt(step.x, step.y);
            Window* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->data[0], WindowValue(step.red));
            EXPECT_EQ(dialog->data[1], WindowValue(step.green));
            EXPECT_EQ(dialog->data[2], WindowValue(step.blue));
            EXPECT_TRUE(IsColor(Dac(9), DacOfLevel(step.red), DacOfLevel(step.green), DacOfLevel(step.blue)))
                << step.x << ", " << step.y;
            EXPECT_EQ(FindChild(dialog, 101)->data[SB_THUMB_WORD], WindowValue(ThumbOf(step.green)));
            EXPECT_EQ(EditorPalette[9].green, 40) << "EditorPalette waits for the close";
        });
    }
    const auto close = Clicks({{CLOSE_X, CLOSE_Y}});
    afterFrame.insert(afterFrame.end(), close.begin(), close.end());
    EditColorCommand(9);
    EXPECT_EQ(EditorPalette[9].red, 8);
    EXPECT_EQ(EditorPalette[9].green, 48);
    EXPECT_EQ(EditorPalette[9].blue, 248);
}

// The swatch is the edited index itself, so it and every pixel of that
// index change with the display's entry; the thumb sets the level it shows.
TEST_F(ColorDialogTest, TheSwatchIsTheIndexAndTheThumbSetsTheLevel)
{
    EditorPalette[77] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    // Level 0: the red thumb at the bottom, rows 86 to 114 of the screen.
    afterFrame = {
        [] {},
        [] { PressAt(BAR_X[0], 90); },
        [] { MoveTo(BAR_X[0], 90 - 22); },
        [] { ReleaseAt(BAR_X[0], 90 - 22); },
    };
    const auto close = Clicks({{CLOSE_X, CLOSE_Y}});
    afterFrame.insert(afterFrame.end(), close.begin(), close.end());
    EditColorCommand(77);
    ASSERT_GE(frames.size(), 4u);
    for (int y = SWATCH_Y; y < SWATCH_Y + 32; ++y)
        for (int x = SWATCH_X; x < SWATCH_X + 32; ++x)
            ASSERT_EQ(frames[0][size_t(y * 320 + x)], 77) << x << ", " << y;
    // 22 pixels up: 22 levels up.
    EXPECT_EQ(EditorPalette[77].red, 8 * 22);
}

TEST_F(ColorDialogTest, EditingEntry255KeepsItWhiteOnTheDisplay)
{
    EditorPalette[255] = {.blue = 0, .green = 0, .red = 128, .reserved = 0};
    SetPalette(EditorPalette);
    afterFrame = Clicks({{BAR_X[1], UP_ARROW_Y}, {CLOSE_X, CLOSE_Y}});
    EditColorCommand(255);
    EXPECT_EQ(EditorPalette[255].red, 128);
    EXPECT_EQ(EditorPalette[255].green, 8);
    EXPECT_TRUE(IsColor(Dac(255), 63, 63, 63));
}

// Esc closes it without a change: EditorPalette as it was and the display's
// entry back as it was before the window opened. Other keys and clicks on
// the window's face leave it open.
TEST_F(ColorDialogTest, EscCancelsAndOtherKeysAndClicksDoNotClose)
{
    EditorPalette[3] = {.blue = 40, .green = 80, .red = 120, .reserved = 0};
    SetPalette(EditorPalette);
    afterFrame = {
        [] { PressAt(BAR_X[0], UP_ARROW_Y); },
        [] { ReleaseAt(BAR_X[0], UP_ARROW_Y); },
        [] { EXPECT_TRUE(IsColor(Dac(3), DacOfLevel(16), 20, 10)) << "the step shows at once"; },
        [] { PressAt(120, 30); },  // the title bar
        [] { ReleaseAt(120, 30); },
        [] { PushKeyCode(KEY_ENTER); },
        [] { PressAt(70, 120); },  // the face between the bars
        [] { ReleaseAt(70, 120); },
        [] { EXPECT_NE(Dialog(), nullptr); },
        [] { PushKeyCode(KEY_ESC); },
    };
    EditColorCommand(3);
    EXPECT_EQ(frames.size(), 11u) << "Esc after frame 10 closes it in the next step";
    EXPECT_EQ(MainDesktop->head, nullptr);
    EXPECT_EQ(EditorPalette[3].red, 120);
    EXPECT_EQ(EditorPalette[3].green, 80);
    EXPECT_TRUE(IsColor(Dac(3), 30, 20, 10)) << "the display's entry is back";
}

}  // namespace
