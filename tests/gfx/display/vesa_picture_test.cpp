// The picture the card shows after a frame drawn by the library goes
// through each VBE driver, at every depth and several window granularities,
// against the same frame written straight into the card's memory as a
// linear mode lays it out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/io/palette.h"
#include "platform/vga.h"
#include "platform/video_card.h"
#include "gfx/display/vesa_fixture.h"

namespace {

using VesaPictureTest = VesaTest;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// A colour of the frame at the current depth from red, green and blue.
uint32_t Colour(int red, int green, int blue, uint8_t index)
{
    switch (ScreenDepth) {
    case 8:
        return index;
    case 15:
        return uint32_t(red >> 3) << 10 | uint32_t(green >> 3) << 5 | uint32_t(blue >> 3);
    case 16:
        return uint32_t(red >> 3) << 11 | uint32_t(green >> 2) << 5 | uint32_t(blue >> 3);
    default:
        return uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    }
}

// A palette with a colour of its own at every index, for the DAC at 8 bits
// and for the palettized image.
void MakePalette(Palette palette)
{
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 9), 0};
}

// Lines, rectangles, text and a palettized image over every bank.
void DrawFrame()
{
    Palette palette;
    MakePalette(palette);
    if (ScreenDepth == 8)
        SetPalette(palette);
    ClearScreen();
    for (int y = 0; y < HEIGHT; y += 6)
        DrawHLine(Screen, 0, y, WIDTH, Colour(y % 256, 40, 200, static_cast<uint8_t>(y)));
    for (int x = 0; x < WIDTH; x += 40)
        DrawLine(Screen, x, 0, WIDTH - 1 - x, HEIGHT - 1, Colour(250, x % 256, 10, static_cast<uint8_t>(x / 4)));
    FillRect(Screen, 100, 90, 300, 130, Colour(30, 220, 90, 77));
    DrawRect(Screen, 90, 80, 320, 150, Colour(255, 255, 255, 255));
    DrawText(Screen, TextFont, "Every bank, every depth", 120, 300, Colour(255, 255, 0, 14));
    Image* picture = CreateImage(64, 48, 8);
    ASSERT_NE(picture, nullptr);
    std::memcpy(picture->palette, palette, sizeof(Palette));
    for (int i = 0; i < 64 * 48; ++i)
        picture->pixels[i] = static_cast<uint8_t>(i * 5 + i / 64);
    for (int at = 0; at < 6; ++at)
        DrawImage(Screen, picture, 20 + at * 100, 380 - at * 50, 0);
    DestroyImage(picture);
}

// Every row of the card's picture against the frame laid out in a linear
// mode's own way: rows of WIDTH x B bytes from offset 0.
::testing::AssertionResult ShowsTheFrameLinearly(const std::vector<uint8_t>& frame)
{
    VideoPicture shown;
    if (!DisplayedPicture(&shown))
        return ::testing::AssertionFailure() << "no picture";
    uint32_t pitch = static_cast<uint32_t>(WIDTH * ((ScreenDepth + 1) / 8));
    if (shown.width != WIDTH || shown.height != HEIGHT || shown.depth != ScreenDepth || shown.pitch != pitch)
        return ::testing::AssertionFailure() << "the picture is " << shown.width << "x" << shown.height << "x"
                                             << shown.depth << ", pitch " << shown.pitch;
    VideoPicture linear{WIDTH, HEIGHT, ScreenDepth, pitch, frame.data()};
    std::vector<uint32_t> got(WIDTH), want(WIDTH);
    for (int y = 0; y < HEIGHT; ++y) {
        DisplayedRow(shown, y, got.data());
        DisplayedRow(linear, y, want.data());
        for (int x = 0; x < WIDTH; ++x)
            if (got[x] != want[x])
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got[x]
                                                     << ", the frame has " << want[x];
    }
    return ::testing::AssertionSuccess();
}

TEST_F(VesaPictureTest, EveryDriverShowsTheFrameAsALinearModeWouldAtEveryDepthAndGranularity)
{
    for (uint16_t granularity : {64, 16, 4}) {
        for (int depth : {8, 15, 16, 24, 32}) {
            for (int driver : {DRIVER_VESA12, DRIVER_VESA20_BANKED, DRIVER_VESA20_LINEAR}) {
                std::string name = ModeName(driver, WIDTH, HEIGHT, depth) + ", " + std::to_string(granularity) +
                                   " KiB granularity";
                CloseGraphicsMode();
                InstallVideoCard(CardWith(VBE_VERSION_2_0, granularity));
                SetGraphicsMode(driver, WIDTH, HEIGHT, depth);
                ASSERT_EQ(ErrorFlags, 0u) << name << ": " << ErrorText;
                DrawFrame();
                std::vector<uint8_t> frame(Screen->pixels, Screen->pixels + ScreenBytes);
                UpdateScreen();
                EXPECT_TRUE(ShowsTheFrameLinearly(frame)) << name << ", UpdateScreen";
                std::memset(VideoMemory(), 0, VideoMemorySize());
                UpdateScreenRect(0, 0, WIDTH - 1, HEIGHT - 1);
                EXPECT_TRUE(ShowsTheFrameLinearly(frame)) << name << ", UpdateScreenRect";
            }
        }
    }
}

}  // namespace
