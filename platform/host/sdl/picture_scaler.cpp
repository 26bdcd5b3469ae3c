/*
 * Scales a picture into a rectangle of 32-bit pixels by picking source pixels, without blending.
 * The column mapping is worked out once per call; each target row is then converted from its
 * picture row, or copied from the target row above when both show the same one.
 */
#include "platform/host/sdl/picture_scaler.h"

#include <cstddef>
#include <cstring>

namespace {

// The target row for picture row `row`, `width` target pixels wide, with
// `columns` giving the picture column of each.
void ScaleRow(const VideoPicture& picture, int row, const uint32_t* colors, const PixelLayout& layout,
              const std::vector<int>& columns, uint32_t* out, std::vector<uint32_t>* scratch)
{
    const size_t width = columns.size();
    if (picture.depth == 8) {
        const uint8_t* in = picture.pixels + size_t{picture.pitch} * row;
        for (size_t x = 0; x < width; ++x)
            out[x] = colors[in[columns[x]]];
        return;
    }
    // Resizing down keeps the vector's capacity, so a buffer reused between calls seldom
    // allocates.
    scratch->resize(static_cast<size_t>(picture.width));
    DisplayedRow(picture, row, scratch->data());
    for (size_t x = 0; x < width; ++x)
        out[x] = LayOutColor((*scratch)[static_cast<size_t>(columns[x])], layout);
}

}  // namespace

// Shifts of 0, 8 and 16 turn 0x112233 into 0x332211; bits above the low 24 are dropped.
uint32_t LayOutColor(uint32_t rgb, const PixelLayout& layout)
{
    return (rgb >> 16 & 0xFF) << layout.redShift | (rgb >> 8 & 0xFF) << layout.greenShift |
           (rgb & 0xFF) << layout.blueShift;
}

void ScalePicture(const VideoPicture& picture, const uint32_t* colors, const PixelLayout& layout,
                  uint8_t* target, int targetPitch, PictureRect rect, std::vector<uint32_t>* scratch)
{
    if (rect.w <= 0 || rect.h <= 0 || picture.width <= 0 || picture.height <= 0)
        return;
    std::vector<int> columns(static_cast<size_t>(rect.w));
    // The product is 64-bit so that it cannot overflow. With 320 columns across 800 pixels, the
    // last pixel, 799, gives column 319, so the index stays inside the picture.
    for (int x = 0; x < rect.w; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int>(int64_t{x} * picture.width / rect.w);
    const size_t rowBytes = size_t(rect.w) * 4;
    // No picture row is -1, so the first pass converts its row and sets the copy source before it
    // is needed.
    int previousRow = -1;
    uint8_t* previous = nullptr;
    for (int y = 0; y < rect.h; ++y) {
        int row = static_cast<int>(int64_t{y} * picture.height / rect.h);
        uint8_t* out = target + std::ptrdiff_t{targetPitch} * (rect.y + y) + std::ptrdiff_t{rect.x} * 4;
        // Rows that show the same picture row are copies of the first.
        if (row == previousRow)
            std::memcpy(out, previous, rowBytes);
        else
            ScaleRow(picture, row, colors, layout, columns, reinterpret_cast<uint32_t*>(out), scratch);
        previousRow = row;
        previous = out;
    }
}
