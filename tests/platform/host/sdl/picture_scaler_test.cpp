// Scaling the card's picture into the window's pixels: whole blocks per
// picture pixel, the rectangle and nothing else written, colours laid out in
// the window's order.
#include "platform/host/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

// A target of `width` x `height` pixels with two spare pixels at each row's
// end, all UNTOUCHED.
struct Target {
    int width, height;
    int stride;  // in pixels
    std::vector<uint32_t> pixels;
    Target(int w, int h) : width(w), height(h), stride(w + 2), pixels(size_t(stride) * h, UNTOUCHED) {}
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    int Pitch() const { return stride * 4; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * stride + x]; }
};

// Colours that name their pixel value.
std::vector<uint32_t> NamingColors()
{
    std::vector<uint32_t> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[i] = 0xC0000000 | uint32_t(i);
    return colors;
}

TEST(ScalePicture, AnIntegerScaleMakesWholeBlocksInsideTheRectangleOnly)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8,   // row 0 (pitch 8: four spare bytes)
                             9, 10, 11, 12, 0, 0, 0, 0};
    VideoPicture picture{4, 2, 8, 8, bytes};
    std::vector<uint32_t> colors = NamingColors(), scratch;
    Target target(10, 6);
    ScalePicture(picture, colors.data(), {}, target.Bytes(), target.Pitch(), {1, 1, 8, 4}, &scratch);
    // The rectangle covers x 1-8 and y 1-4; each picture pixel is 2 x 2.
    const uint8_t rowValues[2][4] = {{1, 2, 3, 4}, {9, 10, 11, 12}};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 1 && x <= 8 && y >= 1 && y <= 4;
            uint32_t want = inside ? 0xC0000000 | rowValues[(y - 1) / 2][(x - 1) / 2] : UNTOUCHED;
            EXPECT_EQ(target.At(x, y), want) << "at " << x << "," << y;
        }
        EXPECT_EQ(target.pixels[size_t(y) * target.stride + 10], UNTOUCHED) << "row " << y << " padding";
    }
}

TEST(ScalePicture, AnUnevenScaleRepeatsColumnsAndRowsByNearestNeighbour)
{
    const uint8_t bytes[] = {10, 20, 30, 40, 50, 60};
    VideoPicture picture{3, 2, 8, 3, bytes};
    std::vector<uint32_t> colors = NamingColors(), scratch;
    Target target(7, 3);
    ScalePicture(picture, colors.data(), {}, target.Bytes(), target.Pitch(), {0, 0, 7, 3}, &scratch);
    const uint8_t expected[3][7] = {
        {10, 10, 10, 20, 20, 30, 30},
        {10, 10, 10, 20, 20, 30, 30},
        {40, 40, 40, 50, 50, 60, 60},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(target.At(x, y), 0xC0000000 | expected[y][x]) << "at " << x << "," << y;
}

TEST(ScalePicture, DirectColourIsLaidOutInTheTargetsOrder)
{
    // Depth 16: pure red, then pure blue.
    const uint8_t bytes[] = {0x00, 0xF8, 0x1F, 0x00};
    VideoPicture picture{2, 1, 16, 4, bytes};
    std::vector<uint32_t> scratch;
    PixelLayout blueFirst{0, 8, 16};
    Target target(4, 2);
    ScalePicture(picture, nullptr, blueFirst, target.Bytes(), target.Pitch(), {0, 0, 4, 2}, &scratch);
    EXPECT_EQ(target.At(0, 0), 0x0000FFu);
    EXPECT_EQ(target.At(1, 1), 0x0000FFu);
    EXPECT_EQ(target.At(2, 0), 0xFF0000u);
    EXPECT_EQ(target.At(3, 1), 0xFF0000u);
}

TEST(ScalePicture, AnEmptyRectangleWritesNothing)
{
    const uint8_t bytes[] = {1};
    VideoPicture picture{1, 1, 8, 1, bytes};
    std::vector<uint32_t> colors = NamingColors(), scratch;
    Target target(2, 2);
    for (PictureRect rect : {PictureRect{0, 0, 0, 2}, PictureRect{0, 0, 2, 0}, PictureRect{0, 0, -1, -1}})
        ScalePicture(picture, colors.data(), {}, target.Bytes(), target.Pitch(), rect, &scratch);
    for (uint32_t pixel : target.pixels)
        EXPECT_EQ(pixel, UNTOUCHED);
}

}  // namespace
