// Block copies: a pixel block of the target's depth, opaque or keyed, and an
// 8-bit palettized image converted to the target's depth.
#include <array>
#include <cstring>
#include <type_traits>

#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"
#include "platform/vector_paths.h"

namespace {

// The part of a w x h source block that lands inside the target at (x, y):
// `columns` x `rows` pixels from `from` (rows `fromStride` bytes apart) to
// `to` (rows `toStride` bytes apart).
struct ClippedBlock {
    const uint8_t* from;
    uint8_t* to;
    size_t columns;
    size_t rows;
    size_t fromStride;
    size_t toStride;
};

// Clips the block against the target: false when nothing of it shows.
// `fromBytes` and `toBytes` are the bytes a pixel of source and target.
bool ClipBlock(const Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h,
               size_t fromBytes, size_t toBytes, ClippedBlock* block)
{
    ClippedArea area;
    if (!pixels || !ClipArea(image, x, y, w, h, &area))
        return false;
    size_t skipX = static_cast<size_t>(area.column - x);
    size_t skipY = static_cast<size_t>(area.row - y);
    block->fromStride = static_cast<size_t>(w) * fromBytes;
    block->toStride = static_cast<size_t>(image->width) * toBytes;
    block->from = pixels + skipY * block->fromStride + skipX * fromBytes;
    block->to = PixelAddress(image, area.column, area.row, toBytes);
    block->columns = static_cast<size_t>(area.columns);
    block->rows = static_cast<size_t>(area.rows);
    return true;
}

// VECTOR_BYTES of pixels as one value of the compiler's vector type. (A
// vector size that depends on a template argument is not taken by every
// compiler, hence one specialisation each.)
template <typename Pixel, int VECTOR_BYTES>
struct PixelVector;
template <>
struct PixelVector<uint8_t, 16> {
    typedef uint8_t Type __attribute__((vector_size(16)));
};
template <>
struct PixelVector<uint16_t, 16> {
    typedef uint16_t Type __attribute__((vector_size(16)));
};
template <>
struct PixelVector<uint32_t, 16> {
    typedef uint32_t Type __attribute__((vector_size(16)));
};
template <>
struct PixelVector<uint8_t, 32> {
    typedef uint8_t Type __attribute__((vector_size(32)));
};
template <>
struct PixelVector<uint16_t, 32> {
    typedef uint16_t Type __attribute__((vector_size(32)));
};
template <>
struct PixelVector<uint32_t, 32> {
    typedef uint32_t Type __attribute__((vector_size(32)));
};

// One row of the keyed copy, `VECTOR_BYTES` at a time (0: pixel by pixel,
// the portable path). Pixels are compared as they are stored, with the key
// put the same way: where the source matches, the target's own bytes are
// written back, so the loop has no branch. A 32-byte step leaves what is
// left to a 16-byte one. The vector type is the compiler's own; the
// processor's path (platform/vector_paths.h) picks the width.
template <typename Pixel, int VECTOR_BYTES>
[[gnu::always_inline]] inline void CopyRowKeyedBy(uint8_t* to, const uint8_t* from, size_t count, uint32_t key)
{
    using Format = PixelFormat<Pixel>;
    Pixel storedKey;
    Format::Store(reinterpret_cast<uint8_t*>(&storedKey), key);
    size_t i = 0;
    if constexpr (VECTOR_BYTES > 0) {
        using Lanes = typename PixelVector<Pixel, VECTOR_BYTES>::Type;
        constexpr size_t LANES = sizeof(Lanes) / sizeof(Pixel);
        const Lanes keys = Lanes{} + storedKey;
        for (; i + LANES <= count; i += LANES) {
            Lanes source;
            Lanes target;
            std::memcpy(&source, from + i * sizeof(Pixel), sizeof(Lanes));
            std::memcpy(&target, to + i * sizeof(Pixel), sizeof(Lanes));
            const Lanes kept = source == keys ? target : source;
            std::memcpy(to + i * sizeof(Pixel), &kept, sizeof(Lanes));
        }
        if constexpr (VECTOR_BYTES > 16) {
            CopyRowKeyedBy<Pixel, 16>(to + i * sizeof(Pixel), from + i * sizeof(Pixel), count - i, key);
            return;
        }
    }
    for (; i < count; ++i) {
        Pixel source;
        std::memcpy(&source, from + i * sizeof(Pixel), sizeof(Pixel));
        if (source != storedKey)
            std::memcpy(to + i * sizeof(Pixel), &source, sizeof(Pixel));
    }
}

using RowCopy = void (*)(uint8_t* to, const uint8_t* from, size_t count, uint32_t key);

// 24-bit pixels have no vector of their own: byte by byte on every path.
void CopyRowKeyed24(uint8_t* to, const uint8_t* from, size_t count, uint32_t key)
{
    using Format = PixelFormat<Pixel24>;
    for (size_t i = 0; i < count; ++i, to += 3, from += 3) {
        if (Format::Load(from) != key)
            std::memcpy(to, from, 3);
    }
}

template <typename Pixel>
void CopyRowKeyedPortable(uint8_t* to, const uint8_t* from, size_t count, uint32_t key)
{
    CopyRowKeyedBy<Pixel, 0>(to, from, count, key);
}

#if KELP_X86_VECTORS
template <typename Pixel>
void CopyRowKeyedSse2(uint8_t* to, const uint8_t* from, size_t count, uint32_t key)
{
    CopyRowKeyedBy<Pixel, 16>(to, from, count, key);
}

KELP_BEGIN_AVX2
template <typename Pixel>
void CopyRowKeyedAvx2(uint8_t* to, const uint8_t* from, size_t count, uint32_t key)
{
    CopyRowKeyedBy<Pixel, 32>(to, from, count, key);
}
KELP_END_AVX2
#endif

// The keyed row copy of each vector path, for pixels of `Pixel`.
template <typename Pixel>
constexpr std::array<RowCopy, VECTOR_PATHS> KeyedRowCopies()
{
    if constexpr (std::is_same_v<Pixel, Pixel24>) {
        return {CopyRowKeyed24, CopyRowKeyed24, CopyRowKeyed24};
    } else {
#if KELP_X86_VECTORS
        return {CopyRowKeyedPortable<Pixel>, CopyRowKeyedSse2<Pixel>, CopyRowKeyedAvx2<Pixel>};
#else
        // Only the portable path is ever in use here.
        return {CopyRowKeyedPortable<Pixel>, CopyRowKeyedPortable<Pixel>, CopyRowKeyedPortable<Pixel>};
#endif
    }
}

// One row from an 8-bit palettized source, indices equal to the key skipped.
template <typename Pixel, ConvertIndex Convert>
void DrawIndexedRow(uint8_t* to, const uint8_t* from, size_t count, const PaletteEntry* palette,
                    uint32_t key)
{
    for (size_t i = 0; i < count; ++i, to += PixelFormat<Pixel>::BYTES) {
        if (from[i] != key)
            PixelFormat<Pixel>::Store(to, Convert(palette, from[i]));
    }
}

struct BlitRoutines {
    size_t bytes;
    uint32_t maxValue;
    std::array<RowCopy, VECTOR_PATHS> copyRowKeyed;  // by vector path
    void (*drawIndexedRow)(uint8_t* to, const uint8_t* from, size_t count,
                           const PaletteEntry* palette, uint32_t key);
    bool readsPalette;
};

template <typename Pixel, ConvertIndex Convert>
constexpr BlitRoutines BlitRoutinesFor()
{
    return {
        .bytes = PixelFormat<Pixel>::BYTES,
        .maxValue = PixelFormat<Pixel>::MAX_VALUE,
        .copyRowKeyed = KeyedRowCopies<Pixel>(),
        .drawIndexedRow = DrawIndexedRow<Pixel, Convert>,
        .readsPalette = Convert != ConvertIndexTo8,
    };
}

const DepthTable<BlitRoutines> BLIT_ROUTINES = {
    BlitRoutinesFor<uint8_t, ConvertIndexTo8>(),
    BlitRoutinesFor<uint16_t, ConvertIndexTo15>(),
    BlitRoutinesFor<uint16_t, ConvertIndexTo16>(),
    BlitRoutinesFor<Pixel24, ConvertIndexToRgb>(),
    BlitRoutinesFor<uint32_t, ConvertIndexToRgb>(),
};

// Whole rows of bytes; when the visible rows span the full width of both
// source and target they touch in both, and the block is one move. The
// block may overlap the target (a copy within Screen), so rows move as
// memmove moves them.
void CopyRows(const ClippedBlock& block, size_t bytes)
{
    size_t rowBytes = block.columns * bytes;
    if (rowBytes == block.fromStride && rowBytes == block.toStride) {
        std::memmove(block.to, block.from, rowBytes * block.rows);
        return;
    }
    const uint8_t* from = block.from;
    uint8_t* to = block.to;
    for (size_t row = 0; row < block.rows; ++row, from += block.fromStride, to += block.toStride)
        std::memmove(to, from, rowBytes);
}

}  // namespace

void PutImage(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const BlitRoutines* blit = SelectRoutines(BLIT_ROUTINES, image);
    ClippedBlock block;
    if (!blit || !ClipBlock(image, pixels, x, y, w, h, blit->bytes, blit->bytes, &block))
        return;
    CopyRows(block, blit->bytes);
}

void PutImageKey(Image* image, const uint8_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h,
                 uint32_t key)
{
    const BlitRoutines* blit = SelectRoutines(BLIT_ROUTINES, image);
    ClippedBlock block;
    if (!blit || !ClipBlock(image, pixels, x, y, w, h, blit->bytes, blit->bytes, &block))
        return;
    // No pixel of this depth can equal a key this large: every pixel copies.
    if (key > blit->maxValue) {
        CopyRows(block, blit->bytes);
        return;
    }
    const RowCopy copyRow = blit->copyRowKeyed[VectorPathInUse()];
    const uint8_t* from = block.from;
    uint8_t* to = block.to;
    for (size_t row = 0; row < block.rows; ++row, from += block.fromStride, to += block.toStride)
        copyRow(to, from, block.columns, key);
}

// The source must be an 8-bit image; unless the target is 8-bit too (which
// takes the indices as they are) it must carry the palette that the
// conversion reads. Anything else draws nothing.
void DrawImage(Image* image, const Image* source, int32_t x, int32_t y, uint32_t key)
{
    const BlitRoutines* blit = SelectRoutines(BLIT_ROUTINES, image);
    if (!blit || !source || source->depth != 8 ||
        (blit->readsPalette && !(source->flags & IMAGE_HAS_PALETTE)))
        return;
    ClippedBlock block;
    if (!ClipBlock(image, source->pixels, x, y, source->width, source->height, 1, blit->bytes,
                   &block))
        return;
    const PaletteEntry* palette = blit->readsPalette ? source->palette : nullptr;
    const uint8_t* from = block.from;
    uint8_t* to = block.to;
    for (size_t row = 0; row < block.rows; ++row, from += block.fromStride, to += block.toStride)
        blit->drawIndexedRow(to, from, block.columns, palette, key);
}
