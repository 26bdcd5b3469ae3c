#include "kelptiles/maps/picture_input.h"

#include <cstdio>

#include "editor/maps/map_tiles.h"

bool PictureSizeFits(int32_t width, int32_t height, char* why, size_t whySize)
{
    if (width % MAP_TILE_SIDE != 0 || height % MAP_TILE_SIDE != 0 || width == 0 || height == 0) {
        std::snprintf(why, whySize, "%d x %d pixels are no whole number of 8 x 8 cells", width, height);
        return false;
    }
    if (width > MOST_PICTURE_SIDE || height > MOST_PICTURE_SIDE) {
        std::snprintf(why, whySize, "%d x %d pixels are more than a map of 64 x 64 entries holds (%d x %d)", width,
                      height, MOST_PICTURE_SIDE, MOST_PICTURE_SIDE);
        return false;
    }
    return true;
}

void ColorsOfPixels(const PngPixels& pixels, std::vector<uint16_t>* colors, ColorPicture* picture)
{
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    colors->resize(count);
    for (size_t i = 0; i < count; ++i)
        (*colors)[i] = SnesColorOf(pixels.RgbAt(i));
    *picture = ColorPicture{.width = pixels.width, .height = pixels.height, .colors = colors->data()};
}

uint32_t TopLeftColor(const PngPixels& pixels)
{
    return pixels.RgbAt(0);
}
