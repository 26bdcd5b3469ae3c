// Rectangle outlines and filled rectangles.
#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"

// A rectangle with no width or no height has no outline: without this test
// the two vertical edges of a rectangle w <= 0 wide would still be drawn.
void DrawRect(Image* image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (w <= 0 || h <= 0)
        return;
    // Far edges beyond the coordinate range lie outside every image.
    int64_t right = int64_t{x} + w - 1;
    int64_t bottom = int64_t{y} + h - 1;
    DrawHLine(image, x, y, w, colour);
    if (bottom <= INT32_MAX)
        DrawHLine(image, x, static_cast<int32_t>(bottom), w, colour);
    DrawVLine(image, x, y, h, colour);
    if (right <= INT32_MAX)
        DrawVLine(image, static_cast<int32_t>(right), y, h, colour);
}

// The visible rows are filled bottom row first, each one clipped run. When
// the run spans whole rows the rows touch, and the block is one fill.
void FillRect(Image* image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    ClippedArea area;
    if (!run || !ClipArea(image, x, y, w, h, &area))
        return;

    size_t count = static_cast<size_t>(area.columns);
    if (area.columns == image->width) {
        run->fillRow(PixelAddress(image, 0, area.row, run->bytes), count * static_cast<size_t>(area.rows),
                     colour);
        return;
    }
    run->fillBlock(PixelAddress(image, area.column, area.row, run->bytes), count, static_cast<size_t>(area.rows),
                   static_cast<size_t>(image->width) * run->bytes, colour);
}
