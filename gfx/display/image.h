// Images: a rectangle of pixels in main memory at depth 8, 15, 16, 24 or 32,
// optionally carrying a 256-entry palette tail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/io/palette.h"

constexpr uint32_t IMAGE_FOREIGN_PIXELS = 0x01;
constexpr uint32_t IMAGE_HAS_PALETTE = 0x02;

struct Image {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t depthIndex;
    uint8_t* pixels;
    uint32_t flags;
    uint8_t* pixelsBase;
    // Present only while IMAGE_HAS_PALETTE is set: the record is allocated
    // with this tail, and without it otherwise.
    Palette palette;
};

// The size of the record without its palette tail.
constexpr unsigned IMAGE_RECORD_SIZE = offsetof(Image, palette);

// The image of the current frame; exists while a graphics mode is set.
extern Image* Screen;

// A zeroed image (an 8-bit one with a black palette tail) whose pixel block,
// when width x height x depth is not 0, is B x width x height + 8 zero bytes
// (B = (depth + 1) / 8). Null after an error: ERROR_ARGUMENT for a depth other
// than 0, 8, 15, 16, 24 or 32, ERROR_MEMORY when a block is missing (negative
// sizes and counts past the address space included); nothing stays allocated.
Image* CreateImage(int width, int height, int depth);
// Frees the pixel block unless IMAGE_FOREIGN_PIXELS is set, then the record.
void DestroyImage(Image* image);
// Makes the image show the caller's pixels from now on (IMAGE_FOREIGN_PIXELS);
// its own block is freed first. The depth is taken as given.
void SetImageData(Image* image, uint8_t* pixels, int width, int height, int depth);
// Give the record its palette tail or take it away. The record may move, so
// the caller's pointer is replaced. 0, or -1 after ERROR_MEMORY with the image
// as it was. Nothing to do is 0 without a move.
int AddImagePalette(Image** image);
int RemoveImagePalette(Image** image);
// 0 for depth 8, 1 for 15, 2 for 16, 3 for 24, 4 for 32, 0 for anything else.
int ImageDepthIndex(const Image* image);
// Data locks over the record (with its tail when it has one) and the pixel
// block; UnlockImage releases the same ranges.
void LockImage(const Image* image);
void UnlockImage(const Image* image);
