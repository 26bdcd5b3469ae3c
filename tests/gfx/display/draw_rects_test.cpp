#include "gfx/display/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "draw_canvas.h"

namespace {

using RectTest = DrawDepthTest;

// Rectangles on a 12 x 9 image: inside, on every edge, larger than the
// image, outside, empty, and at the ends of the coordinate range.
struct RectCase {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

const RectCase RECTS[] = {
    {2, 3, 5, 4},
    {10, 10, 1, 1},
    {0, 0, 12, 9},
    {-3, 2, 6, 3},
    {9, -2, 6, 5},
    {-4, -4, 20, 17},
    {-1, -1, 14, 11},  // outline just outside, fill covers everything
    {5, 5, 1, 3},
    {3, 4, 6, 1},
    {12, 0, 3, 3},
    {0, 9, 3, 3},
    {-3, 0, 3, 3},
    {0, -3, 3, 3},
    {3, 3, 0, 4},
    {3, 3, 4, 0},
    {3, 3, -2, 4},
    {3, 3, 4, -2},
    {INT32_MAX - 1, 2, INT32_MAX, 3},
    {2, INT32_MAX - 1, 3, INT32_MAX},
    {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
    {INT32_MIN + 5, INT32_MIN + 3, INT32_MAX, INT32_MAX},
};

// The visible pixels of the rectangle, outline or filled, marked one by one.
void ExpectRect(Canvas& canvas, const RectCase& c, bool filled, uint32_t colour)
{
    if (c.w <= 0 || c.h <= 0)
        return;
    int64_t right = int64_t{c.x} + c.w - 1;
    int64_t bottom = int64_t{c.y} + c.h - 1;
    for (int64_t y = 0; y < canvas.image->height; ++y) {
        for (int64_t x = 0; x < canvas.image->width; ++x) {
            bool inside = x >= c.x && x <= right && y >= c.y && y <= bottom;
            bool onEdge = x == c.x || x == right || y == c.y || y == bottom;
            if (inside && (filled || onEdge))
                canvas.ExpectClipped(x, y, colour);
        }
    }
}

::testing::Message Describe(const char* name, const RectCase& c)
{
    return ::testing::Message() << name << "(" << c.x << ", " << c.y << ", " << c.w << ", " << c.h
                                << ")";
}

TEST_P(RectTest, FillRectFillsTheClippedRectangle)
{
    for (const RectCase& c : RECTS) {
        SCOPED_TRACE(Describe("FillRect", c));
        Canvas canvas(12, 9, Depth());
        FillRect(canvas.image, c.x, c.y, c.w, c.h, Colour());
        ExpectRect(canvas, c, true, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// Zero or negative sizes draw no outline at all: not even the edges along
// the size that is positive.
TEST_P(RectTest, DrawRectDrawsTheClippedOutline)
{
    for (const RectCase& c : RECTS) {
        SCOPED_TRACE(Describe("DrawRect", c));
        Canvas canvas(12, 9, Depth());
        DrawRect(canvas.image, c.x, c.y, c.w, c.h, Colour());
        ExpectRect(canvas, c, false, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// Part rows of every width from a pixel to past the short-run stores (up to
// 16 pixels a row without a call), at starts of every alignment: each fills
// exactly its own pixels.
TEST_P(RectTest, FillRectOfEveryWidthKeepsToItsPixels)
{
    for (int32_t w = 1; w <= 20; ++w)
        for (int32_t x = 1; x <= 4; ++x) {
            const RectCase c = {x, 1, w, 3};
            SCOPED_TRACE(Describe("FillRect", c));
            Canvas canvas(26, 5, Depth());
            FillRect(canvas.image, c.x, c.y, c.w, c.h, Colour());
            ExpectRect(canvas, c, true, Colour());
            ASSERT_TRUE(canvas.Matches());
        }
}

// A fill over whole rows and one over part of each row, side by side, so
// each keeps to its own rows and columns.
TEST_P(RectTest, FillsOfWholeAndPartRowsKeepToTheirRows)
{
    Canvas canvas(12, 9, Depth());
    uint32_t other = Colour() ^ 0x10101010u;
    FillRect(canvas.image, -1, 2, 14, 3, Colour());
    FillRect(canvas.image, 4, 5, 3, 2, other);
    ExpectRect(canvas, {-1, 2, 14, 3}, true, Colour());
    ExpectRect(canvas, {4, 5, 3, 2}, true, other);
    EXPECT_TRUE(canvas.Matches());
}

INSTANTIATE_TEST_SUITE_P(AllDepths, RectTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS), DepthName);

}  // namespace
