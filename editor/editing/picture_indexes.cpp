#include "editor/editing/picture_indexes.h"

#include <algorithm>
#include <array>

#include "gfx/io/palette.h"
#include "platform/host/headless/display_png.h"

namespace {

// One component's six bits widened to eight, as some program writes them.
using Widening = uint8_t (*)(uint8_t six);

uint8_t TopBitsRepeated(uint8_t six)
{
    return static_cast<uint8_t>(six << 2 | six >> 4);
}
uint8_t TimesFour(uint8_t six)
{
    return static_cast<uint8_t>(six << 2);
}
uint8_t SnesTimesEight(uint8_t six)
{
    return static_cast<uint8_t>((six >> 1) << 3);
}
uint8_t SnesTopBitsRepeated(uint8_t six)
{
    const int five = six >> 1;
    return static_cast<uint8_t>(five << 3 | five >> 2);
}

// In the order they are tried: a colour goes to the first entry that the
// first widening giving it at all gives it from.
constexpr Widening WIDENINGS[] = {TopBitsRepeated, TimesFour, SnesTimesEight, SnesTopBitsRepeated};

uint32_t Widened(uint32_t shown, Widening widen)
{
    uint32_t color = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        color |= uint32_t{widen(static_cast<uint8_t>((shown >> shift & 0xFF) >> 2))} << shift;
    return color;
}

// Whether the picture's palette is the one a picture exported now gets.
bool IsExportPalette(const PngLayout& layout)
{
    if (layout.paletteSize != PALETTE_ENTRIES)
        return false;
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        if (layout.palette[i] != PngPaletteColor(static_cast<uint8_t>(i)))
            return false;
    return true;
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

constexpr char DIGITS[] = "0123456789ABCDEF";

// The pixel's colour as the file holds it, for a message.
std::array<char, 16> ColorText(const uint8_t* row, int32_t x, int sampleBytes)
{
    std::array<char, 16> text{};
    char* out = text.data();
    *out++ = '#';
    const uint8_t* sample = row + size_t(x) * 3 * size_t(sampleBytes);
    for (int b = 0; b < 3 * sampleBytes; ++b) {
        *out++ = DIGITS[sample[b] >> 4];
        *out++ = DIGITS[sample[b] & 15];
    }
    return text;
}

std::array<char, 8> ColorText(uint32_t color)
{
    std::array<char, 8> text{};
    text[0] = '#';
    for (int i = 0; i < 6; ++i)
        text[size_t(1 + i)] = DIGITS[color >> (20 - 4 * i) & 15];
    return text;
}

bool RgbRowIndexes(const PngLayout& layout, const PictureColors& colors, const uint8_t* row, uint8_t* indexes,
                   PictureColorMiss* miss)
{
    // Neighbouring pixels mostly share a colour: the last one found is
    // tried before the table.
    uint32_t lastColor = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (int32_t x = 0; x < layout.width; ++x) {
        uint32_t color = 0;
        const bool eightBit = PixelColor(row, x, layout.sampleBytes, &color);
        if (eightBit && color == lastColor) {
            indexes[x] = lastIndex;
            continue;
        }
        const auto found = eightBit ? colors.firstEntries.find(color) : colors.firstEntries.end();
        if (found == colors.firstEntries.end()) {
            *miss = {x, -1, ColorText(row, x, layout.sampleBytes)};
            return false;
        }
        lastColor = color;
        lastIndex = indexes[x] = found->second;
    }
    return true;
}

bool PaletteRowIndexes(const PngLayout& layout, const PictureColors& colors, const uint8_t* row, uint8_t* indexes,
                       PictureColorMiss* miss)
{
    for (int32_t x = 0; x < layout.width; ++x) {
        const uint8_t entry = row[x];
        if (entry >= layout.paletteSize) {
            *miss = {x, entry, {}};
            return false;
        }
        if (colors.entryIndexes[entry] < 0) {
            const std::array<char, 8> text = ColorText(layout.palette[entry]);
            *miss = {x, -1, {}};
            std::copy(text.begin(), text.end(), miss->color.begin());
            return false;
        }
        indexes[x] = static_cast<uint8_t>(colors.entryIndexes[entry]);
    }
    return true;
}

}  // namespace

void ChoosePictureColors(const PngLayout& layout, PictureColors* colors)
{
    colors->takesIndexes = layout.indexed && IsExportPalette(layout);
    if (colors->takesIndexes)
        return;
    for (Widening widen : WIDENINGS)
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            colors->firstEntries.emplace(Widened(PngPaletteColor(static_cast<uint8_t>(i)), widen),
                                         static_cast<uint8_t>(i));
    for (int entry = 0; entry < layout.paletteSize; ++entry) {
        const auto found = colors->firstEntries.find(layout.palette[entry]);
        colors->entryIndexes[entry] = found == colors->firstEntries.end() ? int16_t{-1} : int16_t{found->second};
    }
}

bool RowPictureIndexes(const PngLayout& layout, const PictureColors& colors, const uint8_t* row, uint8_t* indexes,
                       PictureColorMiss* miss)
{
    if (colors.takesIndexes) {
        std::copy(row, row + layout.width, indexes);
        return true;
    }
    if (layout.indexed)
        return PaletteRowIndexes(layout, colors, row, indexes, miss);
    return RgbRowIndexes(layout, colors, row, indexes, miss);
}

const char* PictureColorsWay(const PngLayout& layout, const PictureColors& colors)
{
    if (colors.takesIndexes)
        return "its palette is the one export writes: its indexes are the colours";
    if (layout.indexed)
        return "its palette is not the one export writes: its colours were found in the palette";
    return "its colours were found in the palette";
}
