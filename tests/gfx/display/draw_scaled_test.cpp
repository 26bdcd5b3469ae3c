#include "gfx/display/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "draw_canvas.h"

namespace {

using ScaledTest = DrawDepthTest;
using ScaledIndexTest = FreshMachine;

// A w x h block at one depth whose pixel (x, y) holds Value(x, y), every
// value different and clear of the canvas background.
struct Block {
    Block(int width, int height, int depth) : w(width), depth(depth)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (size_t b = 0; b < BytesAtDepth(depth); ++b)
                    pixels.push_back(static_cast<uint8_t>(Value(x, y) >> (8 * b)));
    }
    uint32_t Value(int x, int y) const
    {
        uint32_t n = 0x80 + static_cast<uint32_t>(y * w + x);
        return (n | n << 8 | n << 16 | n << 24) & MaskAtDepth(depth);
    }

    int w;
    int depth;
    std::vector<uint8_t> pixels;
};

// Expected picture as a grid of source columns and rows, one per target
// pixel.
struct Sampling {
    int srcW;
    int srcH;
    int dstW;
    int dstH;
    std::vector<std::vector<int>> columns;  // per target row
    std::vector<int> rows;
};

TEST_P(ScaledTest, PutImageScaledSamplesTheSourceInFixedPointSteps)
{
    const Sampling cases[] = {
        {3, 2, 3, 2, {{0, 1, 2}, {0, 1, 2}}, {0, 1}},  // one to one
        {2, 2, 4, 4, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}, {0, 0, 1, 1}},
        {4, 4, 2, 2, {{0, 2}, {0, 2}}, {0, 2}},
        // 2 to 3 steps 0xAAAA: the fraction left at the end of row 0 carries
        // into row 1, which samples further along; its last step would reach
        // one past the source row and takes the row's last pixel instead.
        {2, 2, 3, 2, {{0, 0, 1}, {0, 1, 1}}, {0, 1}},
        {5, 3, 2, 3, {{0, 2}, {0, 2}, {0, 2}}, {0, 1, 2}},
    };
    for (const Sampling& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.srcW << " x " << c.srcH << " to " << c.dstW << " x " << c.dstH);
        Canvas canvas(8, 6, Depth());
        Block block(c.srcW, c.srcH, Depth());
        PutImageScaled(canvas.image, block.pixels.data(), 1, 1, c.srcW, c.srcH, c.dstW, c.dstH,
                       0xFFFFFFFF);
        for (int ty = 0; ty < c.dstH; ++ty)
            for (int tx = 0; tx < c.dstW; ++tx)
                canvas.Expect(1 + tx, 1 + ty, block.Value(c.columns[ty][tx], c.rows[ty]));
        EXPECT_TRUE(canvas.Matches());
    }
}

TEST_P(ScaledTest, PutImageScaledSkipsTheKey)
{
    Canvas canvas(8, 6, Depth());
    Block block(2, 2, Depth());
    uint32_t key = block.Value(1, 0);
    PutImageScaled(canvas.image, block.pixels.data(), 0, 0, 2, 2, 4, 2, key);
    for (int tx = 0; tx < 4; ++tx) {
        if (tx < 2)
            canvas.Expect(tx, 0, block.Value(0, 0));
        canvas.Expect(tx, 1, block.Value(tx / 2, 1));
    }
    EXPECT_TRUE(canvas.Matches());
}

// Drawn partly outside the target, the copy puts inside exactly what the
// same copy drawn wholly inside a larger image puts there, and nothing
// beyond the target's pixels.
TEST_P(ScaledTest, TargetPixelsOutsideTheImageAreSteppedOverNotDrawn)
{
    const int32_t scales[][4] = {{7, 5, 23, 13}, {23, 13, 7, 5}, {3, 4, 11, 9}, {1, 1, 30, 20}};
    const int32_t places[][2] = {{-5, -3}, {4, 2}, {-9, 4}, {3, -7}, {-40, -40}, {12, 0}};
    for (const auto& s : scales) {
        for (const auto& p : places) {
            SCOPED_TRACE(::testing::Message() << s[0] << " x " << s[1] << " to " << s[2] << " x "
                                              << s[3] << " at (" << p[0] << ", " << p[1] << ")");
            Block block(s[0], s[1], Depth());
            Canvas whole(80, 80, Depth());
            PutImageScaled(whole.image, block.pixels.data(), 40, 40, s[0], s[1], s[2], s[3], 0x5A);
            Canvas canvas(12, 8, Depth());
            PutImageScaled(canvas.image, block.pixels.data(), p[0], p[1], s[0], s[1], s[2], s[3],
                           0x5A);
            for (int ty = 0; ty < s[3]; ++ty)
                for (int tx = 0; tx < s[2]; ++tx)
                    canvas.ExpectClipped(p[0] + tx, p[1] + ty,
                                         GetPixel(whole.image, 40 + tx, 40 + ty));
            EXPECT_TRUE(canvas.Matches());
        }
    }
}

TEST_P(ScaledTest, SizesOfZeroOrLessDrawNothing)
{
    Canvas canvas(8, 6, Depth());
    Block block(2, 2, Depth());
    const int32_t sizes[][4] = {
        {2, 2, 0, 3}, {2, 2, 3, 0}, {2, 2, -3, 3}, {0, 2, 3, 3}, {2, -2, 3, 3}, {INT32_MIN, 2, 3, 3},
    };
    for (const auto& s : sizes)
        PutImageScaled(canvas.image, block.pixels.data(), 1, 1, s[0], s[1], s[2], s[3], 0xFFFFFFFF);
    PutImageScaled(canvas.image, nullptr, 1, 1, 2, 2, 3, 3, 0xFFFFFFFF);
    EXPECT_TRUE(canvas.Matches());
}

// The palettized copy converts as DrawImage does and skips the key index.
TEST_F(ScaledIndexTest, DrawImageScaledConvertsThroughThePalette)
{
    Image* source = CreateImage(2, 1, 8);
    source->pixels[0] = 4;
    source->pixels[1] = 9;
    source->palette[4] = {.blue = 0x40, .green = 0x80, .red = 0xFF, .reserved = 0};
    source->palette[9] = {.blue = 0xFF, .green = 0x00, .red = 0x08, .reserved = 0};
    struct Case {
        int depth;
        uint32_t four;
        uint32_t nine;
    };
    const Case cases[] = {
        {8, 4, 9}, {15, 0x7E08, 0x041F}, {16, 0xFC08, 0x081F}, {24, 0xFF8040, 0x0800FF},
        {32, 0xFF8040, 0x0800FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Canvas canvas(6, 3, c.depth);
        DrawImageScaled(canvas.image, source, 1, 1, 4, 2, 256);
        Canvas keyed(6, 3, c.depth);
        DrawImageScaled(keyed.image, source, 1, 1, 4, 2, 9);
        for (int ty = 1; ty <= 2; ++ty) {
            for (int tx = 1; tx <= 4; ++tx) {
                canvas.Expect(tx, ty, tx <= 2 ? c.four : c.nine);
                if (tx <= 2)
                    keyed.Expect(tx, ty, c.four);
            }
        }
        EXPECT_TRUE(canvas.Matches());
        EXPECT_TRUE(keyed.Matches());
    }

    // Without a palette only an 8-bit target can take the indices.
    ASSERT_EQ(RemoveImagePalette(&source), 0);
    Canvas deep(6, 3, 16);
    DrawImageScaled(deep.image, source, 1, 1, 4, 2, 256);
    EXPECT_TRUE(deep.Matches());
    DestroyImage(source);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ScaledTest, ::testing::ValuesIn(DRAW_TEST_DEPTHS), DepthName);

}  // namespace
