// Drawing into an Image: pixels, runs, lines, rectangles and image copies,
// at every depth. Each call picks its loop once by the target's depthIndex
// (0 for 8 bits, 1 for 15, 2 for 16, 3 for 24, 4 for 32) and clips against
// the target. GetPixel and the two scaled copies expect the caller to keep
// them inside; what falls outside is then not read (GetPixel gives 0) or
// not drawn.
//
// Colours and keys are pixel values in the target's own format: a palette
// index at 8 bits, packed 5-5-5 or 5-6-5 at 15 and 16, 0xRRGGBB at 24 and
// 32. A key is compared with the source pixel as an unsigned 32-bit value,
// so at depth 8 a key above 255 (or -1) never matches.
//
// Zero or negative sizes and lengths draw nothing, and so does a target
// without pixels; nothing here fails or allocates.
//
// Implemented in draw_pixels.cpp (pixels and runs), draw_lines.cpp,
// draw_rects.cpp, draw_blit.cpp (block copies) and draw_scaled.cpp; the
// per-depth pixel storage is in draw_depth.h.
#pragma once
#include <cstdint>

#include "gfx/display/image.h"

// Stores `colour` at (x, y) if the point lies inside the image.
void PutPixel(Image* image, int32_t x, int32_t y, uint32_t colour);
// The pixel at (x, y), zero-extended (24-bit pixels as their three bytes).
// The caller keeps the point inside the image; outside it gives 0.
uint32_t GetPixel(const Image* image, int32_t x, int32_t y);

// (x, y) to (x + length - 1, y).
void DrawHLine(Image* image, int32_t x, int32_t y, int32_t length, uint32_t colour);
// (x, y) to (x, y + length - 1).
void DrawVLine(Image* image, int32_t x, int32_t y, int32_t length, uint32_t colour);
// Bresenham line including both end points; ties go to the x-major branch.
void DrawLine(Image* image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// Outline: top, bottom, left, right edges, in that order.
void DrawRect(Image* image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// Every row from y + h - 1 up to y, bottom row first.
void FillRect(Image* image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

// Copies a w x h block of pixels at the target's depth (rows packed one
// after another) to (x, y).
void PutImage(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h);
// The same, but source pixels equal to `key` leave the target as it was.
void PutImageKey(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h,
                 uint32_t key);
// Copies the whole of an 8-bit source image with a palette to (x, y),
// skipping source indices equal to `key` and turning the others into the
// target's depth through the source's palette.
void DrawImage(Image* image, const Image* source, int32_t x, int32_t y, uint32_t key);

// Draws a srcW x srcH block stretched or shrunk to dstW x dstH at (x, y),
// skipping pixels equal to `key`. The caller keeps the target rectangle
// inside the image.
void PutImageScaled(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t srcW,
                    int32_t srcH, int32_t dstW, int32_t dstH, uint32_t key);
// The same for an 8-bit palettized source image, converted as in DrawImage.
void DrawImageScaled(Image* image, const Image* source, int32_t x, int32_t y, int32_t dstW,
                     int32_t dstH, uint32_t key);
