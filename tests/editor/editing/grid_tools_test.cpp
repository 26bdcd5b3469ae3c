// The edit grid's tools on grids of their own: the fill keeps to the
// 4-connected area, a line leaves no gap and strays no more than half a
// cell from the true line, the flips, the turn and the shift move every
// cell where it belongs, on a tile's grid and on a block's wider rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "editor/editing/grid_tools.h"

namespace {

// A grid of `width` x `height` cells over a buffer of its own, rows
// `stride` apart; the cells past each row's end stay 0xEE, so a tool that
// writes beyond the grid shows.
struct TestGrid {
    std::vector<uint8_t> cells;
    EditGrid grid;

    TestGrid(int32_t width, int32_t height, int32_t stride = 16)
        : cells(size_t(stride) * size_t(height), 0xEE)
    {
        grid = {.cells = cells.data(), .stride = stride, .width = width, .height = height, .tileWidth = width,
                .tileHeight = height, .tiles = 1, .cellSize = 8};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                grid.At(x, y) = 0;
    }

    void FillRandom(uint32_t seed)
    {
        std::mt19937 generator(seed);
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x)
                grid.At(x, y) = static_cast<uint8_t>(generator() % 200);
    }

    // The cells row after row, without the bytes past each row.
    std::vector<uint8_t> Cells() const
    {
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x)
                out.push_back(grid.At(x, y));
        return out;
    }

    bool OutsideUntouched() const
    {
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = grid.width; x < grid.stride; ++x)
                if (grid.At(x, y) != 0xEE)
                    return false;
        return true;
    }
};

// Rows of digits, one a cell.
void Draw(TestGrid& test, const std::vector<const char*>& rows)
{
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; rows[y][x]; ++x)
            test.grid.At(int32_t(x), int32_t(y)) = static_cast<uint8_t>(rows[y][x] - '0');
}

TEST(GridToolsTest, TheFillTakesTheAreaThatTouchesSideBySide)
{
    TestGrid test(8, 8);
    Draw(test, {"11100000", "10100222", "11100202", "00011222", "00010000", "33310000", "00000000", "00000044"});
    // The 1s from (3, 3) down touch the ring of 1s only corner to corner;
    // the 0s above them are cut off from those below by the 1s and the 2s.
    FloodGrid(test.grid, 0, 0, 7);
    TestGrid expected(8, 8);
    Draw(expected, {"77700000", "70700222", "77700202", "00011222", "00010000", "33310000", "00000000", "00000044"});
    EXPECT_EQ(test.Cells(), expected.Cells()) << "corner neighbours are not the area's";
    FloodGrid(test.grid, 7, 0, 5);
    Draw(expected, {"77755555", "70755222", "77755202", "00011222", "00010000", "33310000", "00000000", "00000044"});
    EXPECT_EQ(test.Cells(), expected.Cells());
    FloodGrid(test.grid, 6, 2, 9);
    Draw(expected, {"77755555", "70755222", "77755292", "00011222", "00010000", "33310000", "00000000", "00000044"});
    EXPECT_EQ(test.Cells(), expected.Cells()) << "a lone cell is its own area";
    FloodGrid(test.grid, 1, 1, 0);
    FloodGrid(test.grid, -1, 0, 3);
    FloodGrid(test.grid, 8, 7, 3);
    EXPECT_EQ(test.Cells(), expected.Cells()) << "its own colour, or a cell outside the grid, changes nothing";
    EXPECT_TRUE(test.OutsideUntouched());
}

TEST(GridToolsTest, TheFillCoversAWholeBlockGrid)
{
    TestGrid test(64, 64, 64);
    test.grid.At(10, 10) = 1;
    FloodGrid(test.grid, 63, 63, 4);
    int fours = 0;
    for (uint8_t cell : test.Cells())
        fours += cell == 4;
    EXPECT_EQ(fours, 64 * 64 - 1);
    EXPECT_EQ(test.grid.At(10, 10), 1);
}

struct LineCase {
    int32_t x0, y0, x1, y1;
};

// Each painted cell, the cells of a line of unit steps: both ends (where
// they lie in the grid), no two consecutive cells more than one apart each
// way, as many cells as the longer axis has steps, and each cell within
// half a cell of the true line along the shorter axis.
TEST(GridToolsTest, ALineLeavesNoGapAndKeepsToTheTrueLine)
{
    const LineCase cases[] = {
        {0, 0, 7, 7}, {0, 7, 7, 0}, {0, 3, 7, 3}, {5, 0, 5, 7}, {0, 7, 7, 3}, {7, 1, 0, 6},
        {2, 2, 2, 2}, {1, 0, 6, 7}, {0, 0, 15, 4}, {-5, 3, 12, 5}, {3, -9, 4, 20},
    };
    for (const LineCase& c : cases) {
        TestGrid test(16, 8);
        PaintGridLine(test.grid, c.x0, c.y0, c.x1, c.y1, 1);
        const int32_t dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        const bool acrossMajor = std::abs(dx) >= std::abs(dy);
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        // The true line's cells, one per step of the longer axis.
        std::set<std::pair<int32_t, int32_t>> inside;
        for (int32_t s = 0; s <= steps; ++s) {
            const double t = steps == 0 ? 0 : double(s) / steps;
            const double x = c.x0 + t * dx, y = c.y0 + t * dy;
            const int32_t major = acrossMajor ? int32_t(std::lround(x)) : int32_t(std::lround(y));
            for (int32_t y2 = 0; y2 < 8; ++y2)
                for (int32_t x2 = 0; x2 < 16; ++x2)
                    if (test.grid.At(x2, y2) == 1 && (acrossMajor ? x2 : y2) == major) {
                        const double off = acrossMajor ? std::abs(y2 - y) : std::abs(x2 - x);
                        EXPECT_LE(off, 0.5 + 1e-9) << "cell " << x2 << "," << y2 << " strays from the line "
                                                   << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
                        inside.insert({x2, y2});
                    }
            const bool inGrid = x >= 0 && x < 16 && y >= 0 && y < 8;
            const bool painted = std::any_of(inside.begin(), inside.end(), [&](const auto& cell) {
                return (acrossMajor ? cell.first : cell.second) == major;
            });
            if (inGrid) {
                EXPECT_TRUE(painted) << "a gap at step " << s << " of " << c.x0 << "," << c.y0 << " - " << c.x1
                                     << "," << c.y1;
            }
        }
        int32_t count = 0;
        for (uint8_t cell : test.Cells())
            count += cell == 1;
        EXPECT_EQ(count, int32_t(inside.size())) << "cells off the line " << c.x0 << "," << c.y0 << " - " << c.x1
                                                 << "," << c.y1;
        EXPECT_LE(count, steps + 1) << "more than a cell a step";
        if (test.grid.Holds(c.x0, c.y0)) {
            EXPECT_EQ(test.grid.At(c.x0, c.y0), 1);
        }
        if (test.grid.Holds(c.x1, c.y1)) {
            EXPECT_EQ(test.grid.At(c.x1, c.y1), 1);
        }
        EXPECT_TRUE(test.OutsideUntouched());
    }
}

// Every cell where each move puts it, by its own rule; on a tile's grid of
// 8 x 8, a tall one of 8 x 16 and a block's of 32 x 32.
TEST(GridToolsTest, FlipsTurnsAndShiftsMoveEveryCellWhereItBelongs)
{
    const struct {
        int32_t width, height, stride;
    } grids[] = {{8, 8, 16}, {8, 16, 16}, {32, 32, 64}};
    for (const auto& size : grids) {
        TestGrid test(size.width, size.height, size.stride);
        test.FillRandom(uint32_t(size.width * 100 + size.height));
        const TestGrid before = test;
        const int32_t w = size.width, h = size.height;
        const auto was = [&](int32_t x, int32_t y) { return before.cells[size_t(y * size.stride + x)]; };
        const auto expectEach = [&](auto source, const char* what) {
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    auto [sx, sy] = source(x, y);
                    ASSERT_EQ(test.grid.At(x, y), was(sx, sy)) << what << " at " << x << "," << y << " of " << w
                                                               << " x " << h;
                }
            EXPECT_TRUE(test.OutsideUntouched()) << what;
        };

        FlipGridAcross(test.grid);
        expectEach([&](int32_t x, int32_t y) { return std::pair{w - 1 - x, y}; }, "across");
        FlipGridAcross(test.grid);
        FlipGridDown(test.grid);
        expectEach([&](int32_t x, int32_t y) { return std::pair{x, h - 1 - y}; }, "down");
        FlipGridDown(test.grid);

        ShiftGrid(test.grid, 1, 0);
        expectEach([&](int32_t x, int32_t y) { return std::pair{(x + w - 1) % w, y}; }, "right");
        ShiftGrid(test.grid, -1, -1);
        expectEach([&](int32_t x, int32_t y) { return std::pair{x, (y + 1) % h}; }, "left and up");
        ShiftGrid(test.grid, 0, 1);

        if (w != h) {
            EXPECT_FALSE(TurnGridClockwise(test.grid));
            expectEach([&](int32_t x, int32_t y) { return std::pair{x, y}; }, "a tall grid does not turn");
            continue;
        }
        ASSERT_TRUE(TurnGridClockwise(test.grid));
        // The top row becomes the right column: (x, y) came from (y, n - 1 - x).
        expectEach([&](int32_t x, int32_t y) { return std::pair{y, w - 1 - x}; }, "a quarter turn");
        for (int turn = 0; turn < 3; ++turn)
            TurnGridClockwise(test.grid);
        expectEach([&](int32_t x, int32_t y) { return std::pair{x, y}; }, "four quarter turns");
    }
}

}  // namespace
