// The palette editor in the program's own parts, on the desktop, each frame
// kept and the next click given after it: its window and bars, the levels it
// starts from, the arrows and the thumb with their limits, the display's
// entry following every move while EditorPalette waits for the close, what
// closing stores, and entry 255 left white on the display.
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
        EXPECT_EQ(seen->data[0], 50u);
        EXPECT_EQ(seen->data[1], 25u);
        EXPECT_EQ(seen->data[2], 12u);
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
            EXPECT_EQ(SendMessage(bar, SB_GETRANGE, 0), 63);
            x += 20;
        }
        // The thumb shows the level: 55 pixels of travel for 63 levels.
        EXPECT_EQ(FindChild(seen, 100)->data[SB_THUMB_WORD], 55u * 50 / 63);
    });
    EditColorCommand(200);
    EXPECT_EQ(MainDesktop->head, nullptr);
    EXPECT_EQ(EditorPalette[200].red, 200);
    EXPECT_EQ(EditorPalette[200].green, 100);
    EXPECT_EQ(EditorPalette[200].blue, 48) << "the two low bits of each component are lost";
    EXPECT_EQ(EditorPalette[200].reserved, 0x5A);
    EXPECT_TRUE(IsColor(Dac(200), 50, 25, 12));
    EXPECT_TRUE(IsColor(Dac(255), 63, 63, 63)) << "the display shows entry 255 white";
    EXPECT_EQ(EditorPalette[255].red, 255);
}

// The arrows stop at 0 and 63; every step shows on the display at once and
// on the bar, while EditorPalette keeps its colour until the close.
TEST_F(ColorDialogTest, TheArrowsStepALevelWithinZeroToSixtyThree)
{
    EditorPalette[9] = {.blue = 252, .green = 40, .red = 0, .reserved = 0};
    SetPalette(EditorPalette);
    struct Step {
        int x, y;             // the click
        int red, green, blue;  // the levels after it
    };
    const Step steps[] = {
        {BAR_X[0], UP_ARROW_Y, 0, 10, 63},    // red at 0 stays 0
        {BAR_X[2], DOWN_ARROW_Y, 0, 10, 63},  // blue at 63 stays 63
        {BAR_X[1], UP_ARROW_Y, 0, 9, 63},
        {BAR_X[1], DOWN_ARROW_Y, 0, 10, 63},
        {BAR_X[1], DOWN_ARROW_Y, 0, 11, 63},
        {BAR_X[0], DOWN_ARROW_Y, 1, 11, 63},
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
            EXPECT_TRUE(IsColor(Dac(9), step.red, step.green, step.blue)) << step.x << ", " << step.y;
            EXPECT_EQ(FindChild(dialog, 101)->data[SB_THUMB_WORD], WindowValue(55 * step.green / 63));
            EXPECT_EQ(EditorPalette[9].green, 40) << "EditorPalette waits for the close";
        });
    }
    const auto close = Clicks({{CLOSE_X, CLOSE_Y}});
    afterFrame.insert(afterFrame.end(), close.begin(), close.end());
    EditColorCommand(9);
    EXPECT_EQ(EditorPalette[9].red, 4);
    EXPECT_EQ(EditorPalette[9].green, 44);
    EXPECT_EQ(EditorPalette[9].blue, 252);
}

// The swatch is the edited index itself, so it and every pixel of that
// index change with the display's entry; the thumb sets the level it shows.
TEST_F(ColorDialogTest, TheSwatchIsTheIndexAndTheThumbSetsTheLevel)
{
    EditorPalette[77] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    afterFrame = {
        [] {},
        // The red thumb, at the top (level 0), dragged 22 pixels down.
        [] { PressAt(BAR_X[0], 45 + 12); },
        [] { MoveTo(BAR_X[0], 45 + 12 + 22); },
        [] { ReleaseAt(BAR_X[0], 45 + 12 + 22); },
    };
    const auto close = Clicks({{CLOSE_X, CLOSE_Y}});
    afterFrame.insert(afterFrame.end(), close.begin(), close.end());
    EditColorCommand(77);
    ASSERT_GE(frames.size(), 4u);
    for (int y = SWATCH_Y; y < SWATCH_Y + 32; ++y)
        for (int x = SWATCH_X; x < SWATCH_X + 32; ++x)
            ASSERT_EQ(frames[0][size_t(y * 320 + x)], 77) << x << ", " << y;
    // 22 of the 55 pixels of travel: level 63 x 22 / 55.
    EXPECT_EQ(EditorPalette[77].red, 4 * (63 * 22 / 55));
}

TEST_F(ColorDialogTest, EditingEntry255KeepsItWhiteOnTheDisplay)
{
    EditorPalette[255] = {.blue = 0, .green = 0, .red = 128, .reserved = 0};
    SetPalette(EditorPalette);
    afterFrame = Clicks({{BAR_X[1], DOWN_ARROW_Y}, {CLOSE_X, CLOSE_Y}});
    EditColorCommand(255);
    EXPECT_EQ(EditorPalette[255].red, 128);
    EXPECT_EQ(EditorPalette[255].green, 4);
    EXPECT_TRUE(IsColor(Dac(255), 63, 63, 63));
}

// Only the close box closes it: keys and the window's face do not.
TEST_F(ColorDialogTest, OnlyTheCloseBoxClosesIt)
{
    afterFrame = {
        [] { PressAt(120, 30); },  // the title bar
        [] { ReleaseAt(120, 30); },
        [] { PushKeyCode(KEY_ESC); },
        [] { PushKeyCode(KEY_ENTER); },
        [] { PressAt(70, 120); },  // the face between the bars
        [] { ReleaseAt(70, 120); },
        [] { EXPECT_NE(Dialog(), nullptr); },
        [] { PressAt(CLOSE_X, CLOSE_Y); },
        [] { ReleaseAt(CLOSE_X, CLOSE_Y); },
    };
    EditColorCommand(3);
    EXPECT_EQ(frames.size(), 10u) << "the release after frame 9 closes it in step 10";
    EXPECT_EQ(MainDesktop->head, nullptr);
}

}  // namespace
