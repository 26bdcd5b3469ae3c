#include "kelptiles/sheets/picture_colors.h"

#include <array>
#include <unordered_map>

#include "gfx/io/palette.h"
#include "kelptiles/tiles_messages.h"
#include "platform/host/headless/display_png.h"
#include "platform/memory.h"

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

// The pixel's colour as the file holds it, for a message.
std::array<char, 16> ColorText(const uint8_t* row, int32_t x, int sampleBytes)
{
    std::array<char, 16> text{};
    char* out = text.data();
    *out++ = '#';
    const uint8_t* sample = row + size_t(x) * 3 * size_t(sampleBytes);
    for (int b = 0; b < 3 * sampleBytes; ++b) {
        constexpr char DIGITS[] = "0123456789ABCDEF";
        *out++ = DIGITS[sample[b] >> 4];
        *out++ = DIGITS[sample[b] & 15];
    }
    return text;
}

int IndexesOfColors(const char* path, const PngPixels& pixels, uint8_t* indexes)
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
            if (found == first.end())
                return TilesFailure("%s: pixel (%d, %d) is %s, a colour the palette does not hold.", path, x, y,
                                    ColorText(row, x, pixels.sampleBytes).data());
            lastColor = color;
            lastIndex = out[x] = found->second;
        }
    }
    return 0;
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
