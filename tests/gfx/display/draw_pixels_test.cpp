#include "gfx/display/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "draw_canvas.h"

namespace {

using PixelTest = DrawDepthTest;
using PixelStorageTest = FreshMachine;
using PixellessImageTest = FreshMachine;

// How one colour lands in memory at each depth: the low bits, low byte
// first, B bytes, and nothing beside it.
TEST_F(PixelStorageTest, PutPixelStoresTheColourLowByteFirstInTheDepthsBytes)
{
    struct Case {
        int depth;
        std::vector<uint8_t> stored;
    };
    const Case cases[] = {
        {8, {0xE7}},
        {15, {0xE7, 0xF1}},
        {16, {0xE7, 0xF1}},
        {24, {0xE7, 0xF1, 0xA5}},
        {32, {0xE7, 0xF1, 0xA5, 0xC3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Canvas canvas(3, 2, c.depth);
        PutPixel(canvas.image, 1, 1, 0xC3A5F1E7);
        size_t bytes = c.stored.size();
        const uint8_t* at = canvas.image->pixels + (3 + 1) * bytes;
        EXPECT_EQ(std::vector<uint8_t>(at, at + bytes), c.stored);
        EXPECT_EQ(GetPixel(canvas.image, 1, 1), 0xC3A5F1E7 & MaskAtDepth(c.depth));
        canvas.Expect(1, 1, 0xC3A5F1E7);
        EXPECT_TRUE(canvas.Matches());
    }
}

TEST_P(PixelTest, PutPixelOutsideTheImageChangesNothing)
{
    const int32_t points[][2] = {
        {-1, 0}, {7, 0}, {0, 5}, {0, -1}, {7, 5}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 2},
    };
    Canvas canvas(7, 5, Depth());
    for (const auto& p : points)
        PutPixel(canvas.image, p[0], p[1], Colour());
    EXPECT_TRUE(canvas.Matches());
}

TEST_P(PixelTest, PutPixelAndGetPixelReachEveryCorner)
{
    Canvas canvas(7, 5, Depth());
    const int corners[][2] = {{0, 0}, {6, 0}, {0, 4}, {6, 4}};
    for (const auto& p : corners) {
        PutPixel(canvas.image, p[0], p[1], Colour());
        canvas.Expect(p[0], p[1], Colour());
        EXPECT_EQ(GetPixel(canvas.image, p[0], p[1]), Colour());
    }
    EXPECT_EQ(GetPixel(canvas.image, 3, 2), canvas.Background(3, 2));
    EXPECT_TRUE(canvas.Matches());
}

// The caller keeps GetPixel inside; a point outside gives 0 rather than a
// read past the pixel block.
TEST_P(PixelTest, GetPixelOutsideTheImageGivesZero)
{
    Canvas canvas(7, 5, Depth());
    EXPECT_EQ(GetPixel(canvas.image, -1, 0), 0u);
    EXPECT_EQ(GetPixel(canvas.image, 0, 5), 0u);
    EXPECT_EQ(GetPixel(canvas.image, INT32_MAX, INT32_MAX), 0u);
}

// A run: its start, row and length, and the columns it should fill (first >
// last for none), on a 320-wide image.
struct RunCase {
    int32_t x;
    int32_t y;
    int32_t length;
    int first;
    int last;
};

const RunCase H_RUNS[] = {
    {10, 2, 5, 10, 14},
    {-5, 3, 10, 0, 4},
    {315, 3, 10, 315, 319},
    {320, 3, 5, 1, 0},
    {-10, 3, 10, 1, 0},  // ends at column 0: nothing
    {-10, 3, 11, 0, 0},
    {-100, 1, 1000, 0, 319},
    {0, 0, 320, 0, 319},
    {319, 5, 1, 319, 319},
    {7, 3, 0, 1, 0},
    {7, 3, -4, 1, 0},
    {7, -1, 5, 1, 0},
    {7, 6, 5, 1, 0},
    {INT32_MAX - 2, 2, INT32_MAX, 1, 0},
    {INT32_MIN, 2, INT32_MAX, 1, 0},  // ends at -1
    {INT32_MIN + 10, 4, INT32_MAX, 0, 8},  // ends at 9
};

TEST_P(PixelTest, DrawHLineFillsTheClippedRun)
{
    for (const RunCase& c : H_RUNS) {
        SCOPED_TRACE(::testing::Message() << "DrawHLine(" << c.x << ", " << c.y << ", " << c.length
                                          << ")");
        Canvas canvas(320, 6, Depth());
        DrawHLine(canvas.image, c.x, c.y, c.length, Colour());
        for (int x = c.first; x <= c.last; ++x)
            canvas.Expect(x, c.y, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// The same runs turned on their side: (y, x, length) on a 6 x 320 image.
TEST_P(PixelTest, DrawVLineFillsTheClippedRun)
{
    for (const RunCase& c : H_RUNS) {
        SCOPED_TRACE(::testing::Message() << "DrawVLine(" << c.y << ", " << c.x << ", " << c.length
                                          << ")");
        Canvas canvas(6, 320, Depth());
        DrawVLine(canvas.image, c.y, c.x, c.length, Colour());
        for (int y = c.first; y <= c.last; ++y)
            canvas.Expect(c.y, y, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// An image without a pixel block (depth 0, or sizes of 0) takes no drawing.
TEST_F(PixellessImageTest, ImagesWithoutPixelsAreLeftAlone)
{
    Image* noDepth = CreateImage(10, 10, 0);
    Image* noRows = CreateImage(10, 0, 16);
    ASSERT_NE(noDepth, nullptr);
    ASSERT_NE(noRows, nullptr);
    for (Image* image : {noDepth, noRows}) {
        PutPixel(image, 1, 1, 5);
        DrawHLine(image, 0, 0, 10, 5);
        DrawVLine(image, 0, 0, 10, 5);
        EXPECT_EQ(GetPixel(image, 1, 1), 0u);
    }
    DestroyImage(noDepth);
    DestroyImage(noRows);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, PixelTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS), DepthName);

}  // namespace
