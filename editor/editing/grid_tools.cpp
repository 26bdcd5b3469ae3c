#include "editor/editing/grid_tools.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A grid's cells, a row after another without gaps.
struct Cells {
    uint8_t cells[EDIT_BLOCK_SIZE];
};

void Gather(const EditGrid& grid, Cells* copy)
{
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x)
            copy->cells[y * grid.width + x] = grid.At(x, y);
}

}  // namespace

void FloodGrid(const EditGrid& grid, int32_t x, int32_t y, uint8_t colour)
{
    if (!grid.Holds(x, y) || grid.At(x, y) == colour)
        return;
    const uint8_t replaced = grid.At(x, y);
    // Each cell is pushed once, when it takes the colour: the stack never
    // holds more than the grid's cells.
    struct Cell {
        int32_t x, y;
    };
    static Cell stack[EDIT_BLOCK_SIZE];
    int32_t count = 0;
    grid.At(x, y) = colour;
    stack[count++] = {x, y};
    while (count > 0) {
        const Cell cell = stack[--count];
        const Cell around[] = {{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}};
        for (const Cell& next : around) {
            if (!grid.Holds(next.x, next.y) || grid.At(next.x, next.y) != replaced)
                continue;
            grid.At(next.x, next.y) = colour;
            stack[count++] = next;
        }
    }
}

void PaintGridLine(const EditGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour)
{
    // Bresenham's steps: the longer axis moves every step, the other when
    // the error says the line has crossed half a cell.
    const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        if (grid.Holds(x0, y0))
            grid.At(x0, y0) = colour;
        if (x0 == x1 && y0 == y1)
            return;
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void FlipGridAcross(const EditGrid& grid)
{
    for (int32_t y = 0; y < grid.height; ++y)
        std::reverse(&grid.At(0, y), &grid.At(0, y) + grid.width);
}

void FlipGridDown(const EditGrid& grid)
{
    for (int32_t top = 0, bottom = grid.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&grid.At(0, top), &grid.At(0, top) + grid.width, &grid.At(0, bottom));
}

bool TurnGridClockwise(const EditGrid& grid)
{
    if (grid.width != grid.height)
        return false;
    Cells old;
    Gather(grid, &old);
    const int32_t n = grid.width;
    // The cell at (x, y) goes to (n - 1 - y, x).
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            grid.At(n - 1 - y, x) = old.cells[y * n + x];
    return true;
}

void ShiftGrid(const EditGrid& grid, int32_t dx, int32_t dy)
{
    if (grid.width <= 0 || grid.height <= 0)
        return;
    Cells old;
    Gather(grid, &old);
    const auto wrap = [](int32_t value, int32_t size) { return ((value % size) + size) % size; };
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x)
            grid.At(wrap(x + dx, grid.width), wrap(y + dy, grid.height)) = old.cells[y * grid.width + x];
}
