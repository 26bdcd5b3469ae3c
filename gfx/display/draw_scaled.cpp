// Scaled copies: a pixel block or an 8-bit palettized image stretched or
// shrunk to a target rectangle, stepping through the source in 16.16 fixed
// point.
#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"

namespace {

// One scaled copy: the source block (`sourceBytes` a pixel, rows packed),
// the target rectangle, and the 16.16 steps through the source for one
// target pixel across and one down.
struct ScaleJob {
    Image* image;
    const uint8_t* pixels;
    size_t sourceBytes;
    int32_t x;
    int32_t y;
    int32_t srcW;
    int32_t srcH;
    int32_t dstW;
    int32_t dstH;
};

// Moves a source position on by `steps` steps of `step`: whole units go to
// the position, the fraction keeps the low 16 bits, exactly as that many
// single steps would leave them.
void Advance(uint64_t* position, uint64_t* fraction, uint64_t steps, uint64_t step)
{
    unsigned __int128 total = *fraction + static_cast<unsigned __int128>(steps) * step;
    *fraction = static_cast<uint64_t>(total & 0xFFFF);
    *position += static_cast<uint64_t>(total >> 16);
}

// Runs the scaled copy, calling plot(target address, source row, source
// column) for every target pixel that lies inside the target image. The
// fraction fx carries from the end of one row into the next, so the last
// target pixel of a row may step one column past the source row's end;
// such a read takes the row's last pixel. Target pixels outside the image are
// stepped over (in one sum for whole runs of them) and not drawn.
template <typename Plot>
void ScaleBlock(const ScaleJob& job, size_t toBytes, Plot plot)
{
    ClippedArea area;
    if (!ClipArea(job.image, job.x, job.y, job.dstW, job.dstH, &area))
        return;
    const int64_t firstColumn = area.column, columns = area.columns;
    const int64_t firstRow = area.row, rows = area.rows;
    uint64_t dstW = static_cast<uint64_t>(job.dstW);
    uint64_t skipColumns = static_cast<uint64_t>(firstColumn - job.x);
    uint64_t skipRows = static_cast<uint64_t>(firstRow - job.y);
    uint64_t lastColumn = static_cast<uint64_t>(job.srcW) - 1;
    uint64_t xstep = (static_cast<uint64_t>(job.srcW) << 16) / dstW;
    uint64_t ystep = (static_cast<uint64_t>(job.srcH) << 16) / static_cast<uint64_t>(job.dstH);
    size_t sourceStride = static_cast<size_t>(job.srcW) * job.sourceBytes;

    uint64_t fx = 0;
    uint64_t fy = 0;
    uint64_t sourceRow = 0;
    uint64_t unused = 0;
    Advance(&unused, &fx, skipRows * dstW, xstep);
    Advance(&sourceRow, &fy, skipRows, ystep);
    for (int64_t row = firstRow; row < firstRow + rows; ++row) {
        // (srcH << 16) / dstH steps stay below srcH for the dstH rows.
        const uint8_t* from = job.pixels + sourceRow * sourceStride;
        uint8_t* to = PixelAddress(job.image, firstColumn, row, toBytes);
        uint64_t column = 0;
        Advance(&column, &fx, skipColumns, xstep);
        for (int64_t i = 0; i < columns; ++i, to += toBytes) {
            plot(to, from, column < lastColumn ? column : lastColumn);
            uint64_t t = fx + xstep;
            fx = t & 0xFFFF;
            column += t >> 16;
        }
        Advance(&column, &fx, dstW - skipColumns - static_cast<uint64_t>(columns), xstep);
        Advance(&sourceRow, &fy, 1, ystep);
    }
}

template <typename Pixel>
void ScaleBlockOfPixels(const ScaleJob& job, const PaletteEntry*, uint32_t key)
{
    using Format = PixelFormat<Pixel>;
    ScaleBlock(job, Format::BYTES, [key](uint8_t* to, const uint8_t* from, uint64_t column) {
        uint32_t value = Format::Load(from + column * Format::BYTES);
        if (value != key)
            Format::Store(to, value);
    });
}

template <typename Pixel, ConvertIndex Convert>
void ScaleIndexedBlock(const ScaleJob& job, const PaletteEntry* palette, uint32_t key)
{
    using Format = PixelFormat<Pixel>;
    ScaleBlock(job, Format::BYTES,
               [palette, key](uint8_t* to, const uint8_t* from, uint64_t column) {
                   uint8_t index = from[column];
                   if (index != key)
                       Format::Store(to, Convert(palette, index));
               });
}

using ScaleRoutine = void (*)(const ScaleJob& job, const PaletteEntry* palette, uint32_t key);

struct ScaleRoutines {
    size_t bytes;
    ScaleRoutine scaleBlock;
    ScaleRoutine scaleIndexed;
    bool readsPalette;
};

template <typename Pixel, ConvertIndex Convert>
constexpr ScaleRoutines ScaleRoutinesFor()
{
    return {
        .bytes = PixelFormat<Pixel>::BYTES,
        .scaleBlock = ScaleBlockOfPixels<Pixel>,
        .scaleIndexed = ScaleIndexedBlock<Pixel, Convert>,
        .readsPalette = Convert != ConvertIndexTo8,
    };
}

const DepthTable<ScaleRoutines> SCALE_ROUTINES = {
    ScaleRoutinesFor<uint8_t, ConvertIndexTo8>(),
    ScaleRoutinesFor<uint16_t, ConvertIndexTo15>(),
    ScaleRoutinesFor<uint16_t, ConvertIndexTo16>(),
    ScaleRoutinesFor<Pixel24, ConvertIndexToRgb>(),
    ScaleRoutinesFor<uint32_t, ConvertIndexToRgb>(),
};

// Sizes that describe no block (zero or negative) draw nothing.
bool HasArea(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH)
{
    return srcW > 0 && srcH > 0 && dstW > 0 && dstH > 0;
}

}  // namespace

void PutImageScaled(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t srcW,
                    int32_t srcH, int32_t dstW, int32_t dstH, uint32_t key)
{
    const ScaleRoutines* scale = SelectRoutines(SCALE_ROUTINES, image);
    if (!scale || !pixels || !HasArea(srcW, srcH, dstW, dstH))
        return;
    ScaleJob job = {.image = image, .pixels = pixels, .sourceBytes = scale->bytes, .x = x, .y = y,
                    .srcW = srcW, .srcH = srcH, .dstW = dstW, .dstH = dstH};
    scale->scaleBlock(job, nullptr, key);
}

// As in DrawImage: an 8-bit source, with a palette unless the target is
// 8-bit too; anything else draws nothing.
void DrawImageScaled(Image* image, const Image* source, int32_t x, int32_t y, int32_t dstW,
                     int32_t dstH, uint32_t key)
{
    const ScaleRoutines* scale = SelectRoutines(SCALE_ROUTINES, image);
    if (!scale || !source || source->depth != 8 || !source->pixels ||
        (scale->readsPalette && !(source->flags & IMAGE_HAS_PALETTE)) ||
        !HasArea(source->width, source->height, dstW, dstH))
        return;
    const PaletteEntry* palette = scale->readsPalette ? source->palette : nullptr;
    ScaleJob job = {.image = image, .pixels = source->pixels, .sourceBytes = 1, .x = x, .y = y,
                    .srcW = source->width, .srcH = source->height, .dstW = dstW, .dstH = dstH};
    scale->scaleIndexed(job, palette, key);
}
