// Single pixels and horizontal and vertical runs.
#include <cstddef>
#include <cstring>

#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"

namespace {

// Writes one pixel per step and moves on by `stride` bytes, not by the pixel size, so the caller
// decides how far apart the rows lie; a `count` of 0 stores nothing.
template <typename Pixel>
void FillColumn(uint8_t* at, size_t count, size_t stride, uint32_t colour)
{
    for (size_t i = 0; i < count; ++i, at += stride)
        PixelFormat<Pixel>::Store(at, colour);
}

// Most blocks the screen is made of are cells 8 to 16 pixels wide at depth 8:
// a store a row, or two that may overlap, chosen once for the whole block.
template <typename Pixel>
void FillBlock(uint8_t* at, size_t count, size_t rows, size_t stride, uint32_t colour)
{
    if constexpr (sizeof(Pixel) == 1) {
        const uint64_t pattern = 0x0101010101010101ull * static_cast<uint8_t>(colour);
        if (count == 8) {
            for (size_t row = rows; row-- > 0;)
                std::memcpy(at + row * stride, &pattern, 8);
            return;
        }
        if (count > 8 && count <= 16) {
            for (size_t row = rows; row-- > 0;) {
                std::memcpy(at + row * stride, &pattern, 8);
                std::memcpy(at + row * stride + count - 8, &pattern, 8);
            }
            return;
        }
    }
#pragma GCC unroll 4
    for (ptrdiff_t row = static_cast<ptrdiff_t>(rows) - 1; row >= 0; --row)
        PixelFormat<Pixel>::Fill(at + static_cast<size_t>(row) * stride, count, colour);
}

template <typename Pixel>
constexpr RunRoutines RunRoutinesFor()
{
    return {
        .bytes = PixelFormat<Pixel>::BYTES,
        .store = PixelFormat<Pixel>::Store,
        .load = PixelFormat<Pixel>::Load,
        .fillRow = PixelFormat<Pixel>::Fill,
        .fillColumn = FillColumn<Pixel>,
        .fillBlock = FillBlock<Pixel>,
    };
}

}  // namespace

// The order must match depthIndex, which SelectRoutines uses as the subscript. 15 and 16 bits
// share a type because colours arrive here already packed.
const DepthTable<RunRoutines> RUN_ROUTINES = {
    RunRoutinesFor<uint8_t>(),   // 8
    RunRoutinesFor<uint16_t>(),  // 15
    RunRoutinesFor<uint16_t>(),  // 16
    RunRoutinesFor<Pixel24>(),   // 24
    RunRoutinesFor<uint32_t>(),  // 32
};

void PutPixel(Image* image, int32_t x, int32_t y, uint32_t colour)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    // The null test comes first: it also covers a null image, which the bounds tests would
    // dereference.
    if (!run || x < 0 || x >= image->width || y < 0 || y >= image->height)
        return;
    run->store(PixelAddress(image, x, y, run->bytes), colour);
}

// The pixel is read where the caller says; a point outside the image, where
// there is no pixel to read, gives 0 instead of reading past the block.
uint32_t GetPixel(const Image* image, int32_t x, int32_t y)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    if (!run || x < 0 || x >= image->width || y < 0 || y >= image->height)
        return 0;
    return run->load(PixelAddress(image, x, y, run->bytes));
}

void DrawHLine(Image* image, int32_t x, int32_t y, int32_t length, uint32_t colour)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    int64_t first = 0;
    int64_t count = 0;
    // With x = -3, length = 10 and width = 5, the run ends at 7 and is cut to first = 0, count =
    // 5.
    if (!run || y < 0 || y >= image->height || !ClipRun(x, length, image->width, &first, &count))
        return;
    run->fillRow(PixelAddress(image, first, y, run->bytes), static_cast<size_t>(count), colour);
}

void DrawVLine(Image* image, int32_t x, int32_t y, int32_t length, uint32_t colour)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    int64_t first = 0;
    int64_t count = 0;
    if (!run || x < 0 || x >= image->width || !ClipRun(y, length, image->height, &first, &count))
        return;
    // Rows are packed, so one row down is width * bytes: 960 bytes for 320 pixels at 24 bits.
    run->fillColumn(PixelAddress(image, x, first, run->bytes), static_cast<size_t>(count),
                    static_cast<size_t>(image->width) * run->bytes, colour);
}
