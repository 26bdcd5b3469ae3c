#include "kelptiles/maps/picture_input.h"

#include <cstdio>

#include "editor/maps/map_tiles.h"

namespace {

PngReadResult ReadRows(PngReadResult opened, PngReader* reader, WholePicture* picture, char* why, size_t whySize)
{
    if (opened != PNG_READ_OK)
        return opened;
    picture->bytes.resize(picture->layout.RowBytes() * size_t(picture->layout.height));
    const bool read = ReadPngRows(reader, picture->bytes.data(), picture->layout.height, why, whySize);
    ClosePngReader(reader);
    if (!read)
        picture->bytes.clear();
    return read ? PNG_READ_OK : PNG_READ_FAILED;
}

}  // namespace

uint32_t WholePicture::RgbAt(size_t pixel) const
{
    const size_t step = size_t(layout.sampleBytes);
    const uint8_t* sample = bytes.data() + pixel * 3 * step;
    return uint32_t(sample[0]) << 16 | uint32_t(sample[step]) << 8 | sample[2 * step];
}

bool WholePicture::ColorAt(size_t pixel, uint32_t* rgb) const
{
    if (!layout.indexed) {
        *rgb = RgbAt(pixel);
        return true;
    }
    const uint8_t index = IndexAt(pixel);
    if (index >= layout.paletteSize)
        return false;
    *rgb = layout.palette[index];
    return true;
}

PngReadResult ReadWholePicture(const char* path, const PngReadHooks& hooks, WholePicture* picture, char* why,
                               size_t whySize)
{
    PngReader* reader = nullptr;
    const PngReadResult opened = OpenPngReader(path, hooks, &reader, &picture->layout, why, whySize);
    return ReadRows(opened, reader, picture, why, whySize);
}

PngReadResult ReadWholePictureOnBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks,
                                      WholePicture* picture, char* why, size_t whySize)
{
    PngReader* reader = nullptr;
    const PngReadResult opened = OpenPngReaderOnBytes(bytes, size, hooks, &reader, &picture->layout, why, whySize);
    return ReadRows(opened, reader, picture, why, whySize);
}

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

bool ColorsOfPixels(const WholePicture& whole, std::vector<uint16_t>* colors, ColorPicture* picture,
                    size_t* badPixel)
{
    const size_t count = size_t(whole.layout.width) * size_t(whole.layout.height);
    colors->resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t rgb = 0;
        if (!whole.ColorAt(i, &rgb)) {
            *badPixel = i;
            return false;
        }
        (*colors)[i] = SnesColorOf(rgb);
    }
    *picture = ColorPicture{.width = whole.layout.width, .height = whole.layout.height, .colors = colors->data()};
    return true;
}
