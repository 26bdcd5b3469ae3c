#include "editor/editing/picture_indexes.h"

#include <unordered_map>

#include "gfx/io/palette.h"
#include "platform/host/headless/display_png.h"

namespace {

// Colour (0xRRGGBB) to the first entry that shows it.
using ColorIndexes = std::unordered_map<uint32_t, uint8_t>;

ColorIndexes FirstEntries()
{
    ColorIndexes first;
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        first.emplace(PngPaletteColor(static_cast<uint8_t>(i)), static_cast<uint8_t>(i));
    return first;
}

// Pixel `x` of an RGB row as 0xRRGGBB; false for a 16-bit colour that no
// 8-bit colour gives (each 8-bit sample v stands for v x 257).
bool PixelColor(const uint8_t* row, int32_t x, int sampleBytes, uint32_t* color)
{
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        const uint8_t* sample = row + (size_t(x) * 3 + size_t(c)) * size_t(sampleBytes);
        if (sampleBytes == 2 && sample[0] != sample[1])
            return false;
        rgb = rgb << 8 | sample[0];
    }
    *color = rgb;
    return true;
}

}  // namespace

bool IndexesOfPictureColors(const PngPixels& pixels, uint8_t* indexes, PictureColorMiss* miss)
{
    const ColorIndexes first = FirstEntries();
    // Neighbouring pixels mostly share a colour: the last one found is
    // tried before the table.
    uint32_t lastColor = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.bytes.get() + pixels.RowBytes() * size_t(y);
        uint8_t* out = indexes + size_t(pixels.width) * size_t(y);
        for (int32_t x = 0; x < pixels.width; ++x) {
            uint32_t color = 0;
            const bool eightBit = PixelColor(row, x, pixels.sampleBytes, &color);
            if (eightBit && color == lastColor) {
                out[x] = lastIndex;
                continue;
            }
            const auto found = eightBit ? first.find(color) : first.end();
            if (found == first.end()) {
                *miss = {x, y};
                return false;
            }
            lastColor = color;
            lastIndex = out[x] = found->second;
        }
    }
    return true;
}

std::array<char, 16> PictureColorText(const PngPixels& pixels, const PictureColorMiss& miss)
{
    std::array<char, 16> text{};
    char* out = text.data();
    *out++ = '#';
    const int sampleBytes = pixels.sampleBytes;
    const uint8_t* row = pixels.bytes.get() + pixels.RowBytes() * size_t(miss.y);
    const uint8_t* sample = row + size_t(miss.x) * 3 * size_t(sampleBytes);
    for (int b = 0; b < 3 * sampleBytes; ++b) {
        constexpr char DIGITS[] = "0123456789ABCDEF";
        *out++ = DIGITS[sample[b] >> 4];
        *out++ = DIGITS[sample[b] & 15];
    }
    return text;
}
