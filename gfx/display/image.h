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

Image* CreateImage(int width, int height, int depth);
void DestroyImage(Image* image);
void SetImageData(Image* image, uint8_t* pixels, int width, int height, int depth);
int AddImagePalette(Image** image);
int RemoveImagePalette(Image** image);
int ImageDepthIndex(const Image* image);
void LockImage(const Image* image);
void UnlockImage(const Image* image);
