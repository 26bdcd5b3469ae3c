#include "kelptiles/sheets/picture_colors.h"

#include "editor/editing/picture_indexes.h"
#include "kelptiles/tiles_messages.h"
#include "platform/memory.h"

namespace {

int IndexesOfColors(const char* path, const PngPixels& pixels, uint8_t* indexes)
{
    PictureColorMiss miss;
    if (IndexesOfPictureColors(pixels, indexes, &miss))
        return 0;
    return TilesFailure("%s: pixel (%d, %d) is %s, a colour the palette does not hold.", path, miss.x, miss.y,
                        PictureColorText(pixels, miss).data());
}

}  // namespace

int PictureIndexes(const char* path, const PngPixels& pixels, const uint8_t** indexes, uint8_t** owned)
{
    *owned = nullptr;
    if (pixels.indexed) {
        *indexes = pixels.bytes.get();
        return 0;
    }
    auto* block = static_cast<uint8_t*>(AllocateMemory(size_t(pixels.width) * size_t(pixels.height)));
    if (!block)
        return TilesFailure("Out of memory for the colours of %s.", path);
    if (int status = IndexesOfColors(path, pixels, block); status != 0) {
        FreeMemory(block);
        return status;
    }
    *indexes = *owned = block;
    return 0;
}
