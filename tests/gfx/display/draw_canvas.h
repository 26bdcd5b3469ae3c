// Test support for the drawing tests: a small image at one depth, filled
// with a background in which every pixel differs from its neighbours, and a
// model of what every pixel should hold. The comparison reads the image's
// bytes and encodes the model's values itself (little-endian, B bytes a
// pixel), so it does not lean on the library's own pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/display/image.h"
#include "support/fresh_machine.h"

inline constexpr int DRAW_TEST_DEPTHS[] = {8, 15, 16, 24, 32};

inline size_t BytesAtDepth(int depth)
{
    return static_cast<size_t>((depth + 1) / 8);
}

// The bits a pixel keeps at the depth.
inline uint32_t MaskAtDepth(int depth)
{
    size_t bytes = BytesAtDepth(depth);
    return bytes == 4 ? 0xFFFFFFFFu : (uint32_t{1} << (8 * bytes)) - 1;
}

// A drawing colour whose every byte differs from the others and from the
// background's.
inline uint32_t ColourAtDepth(int depth)
{
    return 0xC3A5F1E7u & MaskAtDepth(depth);
}

class Canvas {
public:
    Canvas(int width, int height, int depth)
        : image(CreateImage(width, height, depth)), model_(static_cast<size_t>(width * height))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Poke(x, y, Background(x, y));
    }
    ~Canvas() { DestroyImage(image); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The starting value of (x, y): small, non-zero, different from the
    // pixels around it, below every colour and key the tests use.
    uint32_t Background(int x, int y) const
    {
        uint32_t n = static_cast<uint32_t>(y * image->width + x) % 97 + 1;
        return (n | n << 8 | n << 16 | n << 24) & MaskAtDepth(image->depth) & 0x7F7F7F7F;
    }

    // Writes (x, y) in the image and the model alike, as setup.
    void Poke(int x, int y, uint32_t value)
    {
        Expect(x, y, value);
        uint8_t* at = image->pixels + Offset(x, y);
        for (size_t i = 0; i < BytesAtDepth(image->depth); ++i)
            at[i] = static_cast<uint8_t>(Model(x, y) >> (8 * i));
    }

    // The model's value at (x, y) becomes `value`, cut to the depth.
    void Expect(int x, int y, uint32_t value)
    {
        model_[static_cast<size_t>(y * image->width + x)] = value & MaskAtDepth(image->depth);
    }
    uint32_t Model(int x, int y) const
    {
        return model_[static_cast<size_t>(y * image->width + x)];
    }
    // Marks (x, y) for `value` when the point lies inside the image.
    void ExpectClipped(int64_t x, int64_t y, uint32_t value)
    {
        if (x >= 0 && x < image->width && y >= 0 && y < image->height)
            Expect(static_cast<int>(x), static_cast<int>(y), value);
    }

    // Every pixel as the model says, and the spare bytes after the block
    // still zero (no write ran past the last pixel).
    ::testing::AssertionResult Matches() const
    {
        std::ostringstream wrong;
        int mismatches = 0;
        size_t bytes = BytesAtDepth(image->depth);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const uint8_t* at = image->pixels + Offset(x, y);
                uint32_t held = 0;
                for (size_t i = 0; i < bytes; ++i)
                    held |= uint32_t{at[i]} << (8 * i);
                if (held != Model(x, y) && mismatches++ < 8)
                    wrong << " (" << x << "," << y << ") holds 0x" << std::hex << held
                          << " not 0x" << Model(x, y) << std::dec << ";";
            }
        }
        const uint8_t* spare = image->pixels + Offset(0, image->height);
        for (int i = 0; i < 8; ++i)
            if (spare[i] != 0)
                wrong << " spare byte " << i << " written;";
        if (mismatches == 0 && wrong.str().empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "depth " << image->depth << ", " << mismatches << " pixels wrong:" << wrong.str();
    }

    Image* image;

private:
    size_t Offset(int x, int y) const
    {
        return static_cast<size_t>(y * image->width + x) * BytesAtDepth(image->depth);
    }

    std::vector<uint32_t> model_;
};

// A drawing test run once at each of the five depths.
class DrawDepthTest : public FreshMachine, public ::testing::WithParamInterface<int> {
protected:
    int Depth() const { return GetParam(); }
    uint32_t Colour() const { return ColourAtDepth(GetParam()); }
};

inline std::string DepthName(const ::testing::TestParamInfo<int>& info)
{
    return "Depth" + std::to_string(info.param);
}
