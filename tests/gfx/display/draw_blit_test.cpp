#include "gfx/display/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "draw_canvas.h"
#include "platform/vector_paths.h"

namespace {

using BlitTest = DrawDepthTest;
using KeyTest = FreshMachine;
using PaletteConversionTest = FreshMachine;

// A w x h block of pixels at one depth, rows packed, with the values kept
// beside the bytes. Every value differs from its neighbours and from the
// canvas background; `key` is put at every third pixel.
struct SourceBlock {
    SourceBlock(int width, int height, int depth, uint32_t key) : w(width), h(height)
    {
        size_t bytes = BytesAtDepth(depth);
        for (int i = 0; i < w * h; ++i) {
            uint32_t n = 0x80 + static_cast<uint32_t>(i % 64);
            uint32_t value = (i % 3 == 1 ? key : n | n << 8 | n << 16 | n << 24) & MaskAtDepth(depth);
            if (i == 0)
                value = 0;  // the opaque copy copies zeros like anything else
            values.push_back(value);
            for (size_t b = 0; b < bytes; ++b)
                pixels.push_back(static_cast<uint8_t>(value >> (8 * b)));
        }
    }
    uint32_t Value(int x, int y) const { return values[static_cast<size_t>(y * w + x)]; }

    int w;
    int h;
    std::vector<uint32_t> values;
    std::vector<uint8_t> pixels;
};

uint32_t KeyAtDepth(int depth)
{
    return 0x9ACEEDDEu & MaskAtDepth(depth);
}

// Where a block goes on the 12 x 10 canvas, and its size.
struct Placement {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

const Placement PLACEMENTS[] = {
    {2, 1, 8, 8},
    {-2, -3, 8, 8},  // target (0, 0) to (5, 4) from source (2, 3) to (7, 7)
    {6, 5, 8, 8},
    {-3, 4, 8, 8},
    {4, -5, 8, 8},
    {-1, -1, 14, 12},  // over every edge at once
    {0, 0, 12, 10},    // rows that touch in source and target
    {0, 3, 12, 4},
    {-2, 2, 16, 3},    // as wide as the target once clipped, but the source rows are longer
    {11, 9, 8, 8},
    {12, 0, 8, 8},
    {0, 10, 8, 8},
    {-8, 0, 8, 8},
    {0, -8, 8, 8},
    {INT32_MAX - 2, 0, 8, 8},
    {INT32_MIN, 0, 8, 8},
    {0, INT32_MIN + 1, 8, 8},
};

// Marks every source pixel that lands inside the canvas, skipping those
// equal to `key` when `keyed`.
void ExpectBlock(Canvas& canvas, const SourceBlock& source, const Placement& p, bool keyed,
                 uint32_t key)
{
    for (int sy = 0; sy < source.h; ++sy)
        for (int sx = 0; sx < source.w; ++sx)
            if (!keyed || source.Value(sx, sy) != key)
                canvas.ExpectClipped(int64_t{p.x} + sx, int64_t{p.y} + sy, source.Value(sx, sy));
}

::testing::Message Describe(const Placement& p)
{
    return ::testing::Message() << p.w << " x " << p.h << " at (" << p.x << ", " << p.y << ")";
}

TEST_P(BlitTest, PutImageCopiesEveryVisiblePixel)
{
    for (const Placement& p : PLACEMENTS) {
        SCOPED_TRACE(Describe(p));
        Canvas canvas(12, 10, Depth());
        SourceBlock source(p.w, p.h, Depth(), KeyAtDepth(Depth()));
        PutImage(canvas.image, source.pixels.data(), p.x, p.y, p.w, p.h);
        ExpectBlock(canvas, source, p, false, 0);
        EXPECT_TRUE(canvas.Matches());
    }
}

TEST_P(BlitTest, PutImageKeyCopiesEveryVisiblePixelButTheKey)
{
    for (const Placement& p : PLACEMENTS) {
        SCOPED_TRACE(Describe(p));
        Canvas canvas(12, 10, Depth());
        uint32_t key = KeyAtDepth(Depth());
        SourceBlock source(p.w, p.h, Depth(), key);
        PutImageKey(canvas.image, source.pixels.data(), p.x, p.y, p.w, p.h, key);
        ExpectBlock(canvas, source, p, true, key);
        EXPECT_TRUE(canvas.Matches());
    }
}

// Rows long enough that the keyed copy takes many pixels at a time, with a
// remainder after them, at a start that is not aligned.
TEST_P(BlitTest, PutImageKeyOverLongRows)
{
    Canvas canvas(48, 3, Depth());
    uint32_t key = KeyAtDepth(Depth());
    SourceBlock source(43, 2, Depth(), key);
    PutImageKey(canvas.image, source.pixels.data(), 3, 1, 43, 2, key);
    ExpectBlock(canvas, source, {3, 1, 43, 2}, true, key);
    EXPECT_TRUE(canvas.Matches());
}

// Each vector path the processor runs (platform/vector_paths.h) copies every
// width from a pixel to well past its widest step, at starts of every
// alignment, as the model says.
TEST_P(BlitTest, PutImageKeyOnEveryPath)
{
    const VectorPath before = VectorPathInUse();
    const uint32_t key = KeyAtDepth(Depth());
    for (int path = VECTOR_PATH_PORTABLE; path < VECTOR_PATHS; ++path) {
        if (!UseVectorPath(static_cast<VectorPath>(path)))
            continue;
        for (int width = 1; width <= 70; ++width)
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(::testing::Message() << VECTOR_PATH_NAMES[path] << ", " << width << " wide at " << x);
                Canvas canvas(80, 3, Depth());
                SourceBlock source(width, 2, Depth(), key);
                PutImageKey(canvas.image, source.pixels.data(), x, 1, width, 2, key);
                ExpectBlock(canvas, source, {x, 1, width, 2}, true, key);
                ASSERT_TRUE(canvas.Matches());
            }
    }
    UseVectorPath(before);
}

// Sizes of zero or less copy nothing, and a null block is not read.
TEST_P(BlitTest, EmptyBlocksCopyNothing)
{
    Canvas canvas(12, 10, Depth());
    SourceBlock source(4, 4, Depth(), KeyAtDepth(Depth()));
    const int32_t sizes[][2] = {{0, 4}, {4, 0}, {-4, 4}, {4, -4}, {INT32_MIN, INT32_MIN}};
    for (const auto& s : sizes) {
        PutImage(canvas.image, source.pixels.data(), 1, 1, s[0], s[1]);
        PutImageKey(canvas.image, source.pixels.data(), 1, 1, s[0], s[1], 0);
    }
    PutImage(canvas.image, nullptr, 1, 1, 4, 4);
    PutImageKey(canvas.image, nullptr, 1, 1, 4, 4, 0);
    EXPECT_TRUE(canvas.Matches());
}

// A copy from a part of the target onto an overlapping part of itself, as
// a scroll would do it: the row moves as a whole.
TEST_P(BlitTest, PutImageWithinOneRowOfTheTargetMovesTheRow)
{
    Canvas canvas(12, 10, Depth());
    size_t bytes = BytesAtDepth(Depth());
    const uint8_t* rowStart = canvas.image->pixels + 12 * 3 * bytes;
    PutImage(canvas.image, rowStart, 2, 3, 8, 1);
    for (int x = 0; x < 8; ++x)
        canvas.Expect(2 + x, 3, canvas.Background(x, 3));
    EXPECT_TRUE(canvas.Matches());
}

// The key against the pixels, as unsigned 32-bit values: the bits a depth
// cannot hold make a key that never matches.
TEST_F(KeyTest, KeysCompareAsUnsigned32BitValues)
{
    struct Case {
        int depth;
        uint32_t pixel;
        uint32_t key;
        bool skipped;
    };
    const Case cases[] = {
        {8, 0x07, 0x07, true},
        {8, 0x00, 256, false},
        {8, 0xFF, static_cast<uint32_t>(-1), false},
        {8, 0x00, 0x100, false},
        {15, 0x71E7, 0x71E7, true},
        {15, 0x71E7, 0x171E7, false},
        {16, 0xF1E7, 0xF1E7, true},
        {16, 0xF1E7, 0x1F1E7, false},
        {16, 0xFFFF, static_cast<uint32_t>(-1), false},
        {24, 0xA5F1E7, 0xA5F1E7, true},
        {24, 0xA5F1E7, 0x01A5F1E7, false},
        {24, 0xFFFFFF, static_cast<uint32_t>(-1), false},
        {32, 0xFFFFFFFF, static_cast<uint32_t>(-1), true},
        {32, 0xFFFFFFFF, 0x7FFFFFFF, false},
        {32, 0x00A5F1E7, 0x00A5F1E7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << ", pixel 0x" << std::hex
                                          << c.pixel << ", key 0x" << c.key);
        Canvas canvas(4, 2, c.depth);
        std::vector<uint8_t> block;
        for (int i = 0; i < 3; ++i)  // the pixel, then two that the key never matches
            for (size_t b = 0; b < BytesAtDepth(c.depth); ++b)
                block.push_back(static_cast<uint8_t>((i == 0 ? c.pixel : 0x55555555u) >> (8 * b)));
        PutImageKey(canvas.image, block.data(), 1, 1, 3, 1, c.key);
        if (!c.skipped)
            canvas.Expect(1, 1, c.pixel);
        canvas.Expect(2, 1, 0x55555555u);
        canvas.Expect(3, 1, 0x55555555u);
        EXPECT_TRUE(canvas.Matches());
    }
}

// An 8-bit source image with a palette: index i at (x, y) holds entry i,
// and the entries differ in every component.
Image* IndexedSource(int width, int height)
{
    Image* source = CreateImage(width, height, 8);
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        source->palette[i].red = static_cast<uint8_t>(255 - i);
        source->palette[i].green = static_cast<uint8_t>(i * 7);
        source->palette[i].blue = static_cast<uint8_t>(i * 13 + 5);
        source->palette[i].reserved = static_cast<uint8_t>(i ^ 0x5A);
    }
    for (int i = 0; i < width * height; ++i)
        source->pixels[i] = static_cast<uint8_t>(i * 5 + 3);
    return source;
}

// Entry `index` of the palette as the target depth writes it.
uint32_t Converted(const Image* source, int depth, uint8_t index)
{
    const PaletteEntry& p = source->palette[index];
    switch (depth) {
    case 8: return index;
    case 15: return uint32_t{p.red} >> 3 << 10 | uint32_t{p.green} >> 3 << 5 | uint32_t{p.blue} >> 3;
    case 16: return uint32_t{p.red} >> 3 << 11 | uint32_t{p.green} >> 2 << 5 | uint32_t{p.blue} >> 3;
    case 24: return uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue;
    default:
        return uint32_t{p.reserved} << 24 | uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue;
    }
}

TEST_P(BlitTest, DrawImageConvertsEveryVisibleIndexButTheKey)
{
    for (const Placement& p : PLACEMENTS) {
        if (p.w <= 0 || p.h <= 0)
            continue;
        SCOPED_TRACE(Describe(p));
        Canvas canvas(12, 10, Depth());
        Image* source = IndexedSource(p.w, p.h);
        uint8_t key = source->pixels[2];
        DrawImage(canvas.image, source, p.x, p.y, key);
        for (int sy = 0; sy < p.h; ++sy) {
            for (int sx = 0; sx < p.w; ++sx) {
                uint8_t index = source->pixels[sy * p.w + sx];
                if (index != key)
                    canvas.ExpectClipped(int64_t{p.x} + sx, int64_t{p.y} + sy,
                                         Converted(source, Depth(), index));
            }
        }
        EXPECT_TRUE(canvas.Matches());
        DestroyImage(source);
    }
}

// The worked colour: red 0xFF, green 0x80, blue 0x40 at every depth.
TEST_F(PaletteConversionTest, OneEntryAtEveryDepth)
{
    struct Case {
        int depth;
        uint32_t written;
    };
    const Case cases[] = {
        {8, 0x09}, {15, 0x7E08}, {16, 0xFC08}, {24, 0xFF8040}, {32, 0x12FF8040},
    };
    Image* source = CreateImage(1, 1, 8);
    source->pixels[0] = 9;
    source->palette[9] = {.blue = 0x40, .green = 0x80, .red = 0xFF, .reserved = 0x12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Canvas canvas(2, 2, c.depth);
        DrawImage(canvas.image, source, 1, 0, 256);
        canvas.Expect(1, 0, c.written);
        EXPECT_TRUE(canvas.Matches());
    }
    DestroyImage(source);
}

// A key above 255 matches no index; a source without a palette can only
// give its indices to an 8-bit target; a source that is not 8-bit draws
// nothing.
TEST_F(PaletteConversionTest, KeysAndSourcesThatCannotBeConverted)
{
    Image* source = IndexedSource(3, 1);
    source->pixels[1] = 0;
    {
        Canvas canvas(3, 1, 32);
        DrawImage(canvas.image, source, 0, 0, 256);
        for (int x = 0; x < 3; ++x)
            canvas.Expect(x, 0, Converted(source, 32, source->pixels[x]));
        EXPECT_TRUE(canvas.Matches());
    }
    ASSERT_EQ(RemoveImagePalette(&source), 0);
    {
        Canvas canvas(3, 1, 16);
        DrawImage(canvas.image, source, 0, 0, 256);
        EXPECT_TRUE(canvas.Matches());
    }
    {
        Canvas canvas(3, 1, 8);
        DrawImage(canvas.image, source, 0, 0, 0);
        canvas.Expect(0, 0, source->pixels[0]);
        canvas.Expect(2, 0, source->pixels[2]);
        EXPECT_TRUE(canvas.Matches());
    }
    DestroyImage(source);

    Image* deep = CreateImage(3, 1, 16);
    Canvas canvas(3, 1, 16);
    DrawImage(canvas.image, deep, 0, 0, 256);
    DrawImage(canvas.image, nullptr, 0, 0, 256);
    EXPECT_TRUE(canvas.Matches());
    DestroyImage(deep);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BlitTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS), DepthName);

}  // namespace
