/*
 * Allocates, re-points, resizes and frees image records, and locks them in memory. The record and
 * its pixel block are separate allocations; two flag bits tell the later calls whether the record
 * carries a palette tail and whether the pixels belong to the caller. Functions that change the
 * record's size work through a pointer to the caller's pointer, because the record can move.
 */
#include "gfx/display/image.h"

#include <cstring>

#include "gfx/display/error.h"
#include "gfx/display/locked_memory.h"
#include "platform/memory.h"

Image* Screen = nullptr;

namespace {

// Bytes per pixel: 1, 2, 2, 3, 4 for depths 8, 15, 16, 24, 32 (0 for depth 0).
size_t BytesPerPixel(int depth)
{
    // The + 1 matters for depth 15 alone: 16 / 8 is 2, where 15 / 8 would give 1. Depth 24 still
    // gives 25 / 8 = 3.
    return static_cast<size_t>((depth + 1) / 8);
}

// The spare bytes after the last pixel, room to move the start of the block
// up to an 8-byte boundary.
constexpr size_t PIXEL_BLOCK_SPARE = 8;

// B x width x height + 8, or 0 when no block of that size can exist (a
// negative size, or a count that does not fit in the address space).
size_t PixelBlockSize(int width, int height, int depth)
{
    if (width < 0 || height < 0)
        return 0;
    size_t count = 0;
    // Each builtin returns true on overflow, so a wrapped, too small size never reaches the
    // allocator. 320 x 200 at depth 8 gives 64000, then 64008 with the spare bytes.
    if (__builtin_mul_overflow(static_cast<size_t>(width), static_cast<size_t>(height), &count) ||
        __builtin_mul_overflow(count, BytesPerPixel(depth), &count) ||
        __builtin_add_overflow(count, PIXEL_BLOCK_SPARE, &count))
        return 0;
    return count;
}

size_t RecordSize(const Image* image)
{
    return (image->flags & IMAGE_HAS_PALETTE) ? sizeof(Image) : IMAGE_RECORD_SIZE;
}

bool DepthIsKnown(int depth)
{
    switch (depth) {
    case 0: case 8: case 15: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}

}  // namespace

Image* CreateImage(int width, int height, int depth)
{
    if (!DepthIsKnown(depth)) {
        RaiseError(ERROR_ARGUMENT, "Invalid depth in CreateImage(%d,%d,%d).", width, height, depth);
        return nullptr;
    }
    // Without the tail the allocation ends where palette begins, so the clearing below must use
    // recordSize, not sizeof(Image).
    size_t recordSize = depth == 8 ? sizeof(Image) : IMAGE_RECORD_SIZE;
    auto* image = static_cast<Image*>(AllocateMemory(recordSize));
    if (!image) {
        RaiseError(ERROR_MEMORY, "Not enough memory for new Image().");
        return nullptr;
    }
    std::memset(static_cast<void*>(image), 0, recordSize);
    // A zero in any of the three leaves pixels null and still succeeds. A negative size does enter
    // here, gets block size 0 and ends as ERROR_MEMORY.
    if (width != 0 && height != 0 && depth != 0) {
        size_t blockSize = PixelBlockSize(width, height, depth);
        image->pixels = blockSize ? static_cast<uint8_t*>(AllocateMemory(blockSize)) : nullptr;
        if (!image->pixels) {
            FreeMemory(image);
            RaiseError(ERROR_MEMORY, "Not enough memory for Image data.");
            return nullptr;
        }
        std::memset(image->pixels, 0, blockSize);
    }
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->depthIndex = ImageDepthIndex(image);
    if (depth == 8)
        image->flags |= IMAGE_HAS_PALETTE;
    return image;
}

// Unless the pixels are foreign, they must hold the address the allocator returned; DestroyScreen
// therefore puts back pixelsBase before calling this.
void DestroyImage(Image* image)
{
    if (!(image->flags & IMAGE_FOREIGN_PIXELS))
        FreeMemory(image->pixels);
    FreeMemory(image);
}

void SetImageData(Image* image, uint8_t* pixels, int width, int height, int depth)
{
    // The flag still describes the old pixels here, so this test has to come before the flag is
    // set below.
    if (!(image->flags & IMAGE_FOREIGN_PIXELS))
        FreeMemory(image->pixels);
    image->pixels = pixels;
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->depthIndex = ImageDepthIndex(image);
    image->flags |= IMAGE_FOREIGN_PIXELS;
}

int AddImagePalette(Image** image)
{
    if ((*image)->flags & IMAGE_HAS_PALETTE)
        return 0;
    auto* moved = static_cast<Image*>(ResizeMemory(*image, sizeof(Image)));
    if (!moved) {
        RaiseError(ERROR_MEMORY, "Could not resize Image for a palette.");
        return -1;
    }
    // The flag is set only once the record has grown, and through the new pointer, since the old
    // one may no longer be valid.
    moved->flags |= IMAGE_HAS_PALETTE;
    *image = moved;
    return 0;
}

int RemoveImagePalette(Image** image)
{
    if (!((*image)->flags & IMAGE_HAS_PALETTE))
        return 0;
    auto* moved = static_cast<Image*>(ResizeMemory(*image, IMAGE_RECORD_SIZE));
    if (!moved) {
        RaiseError(ERROR_MEMORY, "Could not free the Image palette.");
        return -1;
    }
    moved->flags &= ~IMAGE_HAS_PALETTE;
    *image = moved;
    return 0;
}

int ImageDepthIndex(const Image* image)
{
    switch (image->depth) {
    case 15: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// An image without a pixel block locks its record alone.
void LockImage(const Image* image)
{
    LockData(image, RecordSize(image));
    if (image->pixels)
        LockData(image->pixels, PixelBlockSize(image->width, image->height, image->depth));
}

// The ranges are worked out again from the current fields, so pixels, size, depth and the palette
// flag must be what they were at LockImage.
void UnlockImage(const Image* image)
{
    UnlockData(image, RecordSize(image));
    if (image->pixels)
        UnlockData(image->pixels, PixelBlockSize(image->width, image->height, image->depth));
}
