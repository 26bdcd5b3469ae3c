#include "gfx/display/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "draw_canvas.h"

namespace {

using LineTest = DrawDepthTest;

using Points = std::vector<std::pair<int, int>>;

// The line as the step-by-step description draws it, one point per step,
// every point kept (clipping is the canvas's business).
Points StepByStep(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    int64_t dx = x2 - x1;
    int64_t dy = y2 - y1;
    int64_t sx = (dx > 0) - (dx < 0);
    int64_t sy = (dy > 0) - (dy < 0);
    int64_t ax = std::llabs(dx);
    int64_t ay = std::llabs(dy);
    int64_t x = x1;
    int64_t y = y1;
    Points points = {{static_cast<int>(x), static_cast<int>(y)}};
    if (ax >= ay) {
        int64_t e = ax >> 1;
        for (int64_t i = 0; i < ax; ++i) {
            x += sx;
            e += ay;
            if (e >= ax) {
                e -= ax;
                y += sy;
            }
            points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
    } else {
        int64_t e = ay >> 1;
        for (int64_t i = 0; i < ay; ++i) {
            y += sy;
            e += ax;
            if (e >= ay) {
                e -= ay;
                x += sx;
            }
            points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return points;
}

struct LineCase {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    Points expected;
};

TEST_P(LineTest, DrawLineSetsExactlyTheListedPixels)
{
    const LineCase cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {5, 5, 5, 5, {{5, 5}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},  // the error term rounds the other way back
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},  // a tie: x-major, a step in y every time
        {4, 0, 4, 3, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
        {6, 2, 3, 2, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
        {-2, 1, 2, 3, {{0, 2}, {1, 3}, {2, 3}}},  // (-2, 1), (-1, 2) clipped
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "DrawLine(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
        Canvas canvas(8, 6, Depth());
        DrawLine(canvas.image, c.x1, c.y1, c.x2, c.y2, Colour());
        for (const auto& [x, y] : c.expected)
            canvas.Expect(x, y, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// Lines in every direction, steep and shallow, inside the image, crossing
// it, starting and ending far outside it (where whole stretches of steps
// are skipped) or missing it: the pixels inside are exactly those of the
// step-by-step line.
TEST_P(LineTest, DrawLineMatchesTheStepByStepLineWhereverItRuns)
{
    const int32_t lines[][4] = {
        {1, 1, 14, 8},       {14, 8, 1, 1},         {2, 9, 13, 0},         {13, 0, 2, 9},
        {3, 0, 7, 9},        {7, 9, 3, 0},          {-20, -7, 35, 19},     {35, 19, -20, -7},
        {-50, 30, 60, -40},  {8, -100, 9, 100},     {-1000, 3, 1000, 6},   {1000, 6, -1000, 3},
        {-99999, -3, 99990, 12}, {-7, -7, 23, 23},  {20, 4, 40, 4},        {-30, 2, -1, 9},
        {3, 12, 200, 40},    {0, 9, 15, 9},         {15, -1, 0, -1},       {-3, -3, 18, 12},
        {16, 0, 16, 9},      {-1, 0, -1, 9},        {7, 20000, 8, -20000},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(::testing::Message()
                     << "DrawLine(" << l[0] << ", " << l[1] << ", " << l[2] << ", " << l[3] << ")");
        Canvas canvas(16, 10, Depth());
        DrawLine(canvas.image, l[0], l[1], l[2], l[3], Colour());
        for (const auto& [x, y] : StepByStep(l[0], l[1], l[2], l[3]))
            canvas.ExpectClipped(x, y, Colour());
        EXPECT_TRUE(canvas.Matches());
    }
}

// Lines across the whole coordinate range finish at once and draw what
// they must: a full row, the main diagonal, and nothing for a line that
// only passes by.
TEST_P(LineTest, DrawLineAcrossTheWholeCoordinateRange)
{
    Canvas canvas(16, 10, Depth());
    DrawLine(canvas.image, INT32_MIN, 4, INT32_MAX, 4, Colour());
    DrawLine(canvas.image, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Colour());
    DrawLine(canvas.image, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, Colour());
    DrawLine(canvas.image, INT32_MIN, -1, INT32_MAX, -1, Colour());
    for (int x = 0; x < 16; ++x)
        canvas.Expect(x, 4, Colour());
    for (int i = 0; i < 10; ++i)
        canvas.Expect(i, i, Colour());
    EXPECT_TRUE(canvas.Matches());
}

INSTANTIATE_TEST_SUITE_P(AllDepths, LineTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS), DepthName);

}  // namespace
