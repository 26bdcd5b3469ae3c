// The nearest colour search, apart from the DAC routines: it needs nothing
// of the display, so the guest host's setColor links it alone.
#include <cstdlib>

#include "gfx/io/palette.h"

namespace {

// Larger than any distance of three 8-bit components (3 x 255).
constexpr int NO_DISTANCE = 9999;

}  // namespace

int FindColor(const Palette palette, int red, int green, int blue)
{
    int best = NO_DISTANCE;
    int result = 0;
    for (int i = PALETTE_ENTRIES - 1; i >= 0; --i) {
        const PaletteEntry& entry = palette[i];
        int distance = std::abs(entry.red - red) + std::abs(entry.green - green) +
                       std::abs(entry.blue - blue);
        if (distance < best) {
            best = distance;
            result = i;
        }
    }
    return result;
}

void BuildColorTable(const Palette palette, uint8_t* table)
{
    for (int i = 0; i < COLOR_TABLE_SIZE; ++i) {
        int red = ((i >> 8) & 15) * 16;
        int green = ((i >> 4) & 15) * 16;
        int blue = (i & 15) * 16;
        table[i] = static_cast<uint8_t>(FindColor(palette, red, green, blue));
    }
}
