// The display palette through the VGA DAC ports and fades; the nearest
// colour search is in gfx/io/palette_match.cpp.
#include "gfx/io/palette.h"

#include "gfx/display/graphics_mode.h"
#include "platform/ports.h"
#include "platform/vga_dac.h"

namespace {

constexpr uint16_t SYSTEM_CONTROL_PORT = 0x61;
constexpr uint8_t REFRESH_TOGGLE_BIT = 0x10;
constexpr int FULL_LEVEL = 64;

// The DAC keeps the top six bits of an 8-bit component.
uint8_t ToDac(int component)
{
    // The mask keeps the low byte, so a component out of range wraps instead of being clamped: 255
    // goes out as 63, 256 as 0.
    return static_cast<uint8_t>((component & 0xFF) >> 2);
}

void WriteDacEntry(int index, int red, int green, int blue)
{
    OutPortByte(DAC_PIXEL_MASK_PORT, 0xFF);
    // Writing the index makes the DAC expect red next; the three data writes must follow in the
    // order red, green, blue to fill one entry.
    OutPortByte(DAC_WRITE_INDEX_PORT, static_cast<uint8_t>(index));
    OutPortByte(DAC_DATA_PORT, ToDac(red));
    OutPortByte(DAC_DATA_PORT, ToDac(green));
    OutPortByte(DAC_DATA_PORT, ToDac(blue));
}

void ReadDacEntry(int index, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    OutPortByte(DAC_PIXEL_MASK_PORT, 0xFF);
    // Reading has its own index port, after which the data port yields red, green and blue in
    // turn. A component written as 255 comes back as 252, since 63 << 2 leaves the low two bits
    // clear.
    OutPortByte(DAC_READ_INDEX_PORT, static_cast<uint8_t>(index));
    *red = static_cast<uint8_t>(InPortByte(DAC_DATA_PORT) << 2);
    *green = static_cast<uint8_t>(InPortByte(DAC_DATA_PORT) << 2);
    *blue = static_cast<uint8_t>(InPortByte(DAC_DATA_PORT) << 2);
}

// Waits for `changes` flips of the memory-refresh toggle.
void WaitRefreshChanges(long changes)
{
    uint8_t last = InPortByte(SYSTEM_CONTROL_PORT) & REFRESH_TOGGLE_BIT;
    for (long seen = 0; seen < changes;) {
        uint8_t now = InPortByte(SYSTEM_CONTROL_PORT) & REFRESH_TOGGLE_BIT;
        // A flip in either direction counts, and a count of zero or less ends the loop before it
        // starts.
        if (now != last) {
            ++seen;
            last = now;
        }
    }
}

void FadeStep(const Palette palette, int level, int delay)
{
    // A delay of 1 waits for 256 flips, about 4 ms.
    if (delay != 0)
        WaitRefreshChanges(long{delay} * 256);
    SetPaletteLevel(level, palette);
}

}  // namespace

void SetPalette(const Palette palette)
{
    WaitRetrace();
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        WriteDacEntry(i, palette[i].red, palette[i].green, palette[i].blue);
}

void GetPalette(Palette palette)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        ReadDacEntry(i, &palette[i].red, &palette[i].green, &palette[i].blue);
}

void SetPaletteEntry(int index, int red, int green, int blue)
{
    WriteDacEntry(index, red, green, blue);
}

void GetPaletteEntry(int index, int* red, int* green, int* blue)
{
    uint8_t r, g, b;
    ReadDacEntry(index, &r, &g, &b);
    *red = r;
    *green = g;
    *blue = b;
}

void SetPaletteLevel(int level, const Palette palette)
{
    if (level > FULL_LEVEL)
        level = FULL_LEVEL;
    if (level < 0)
        level = 0;
    Palette dimmed;
    const auto* from = reinterpret_cast<const uint8_t*>(palette);
    auto* to = reinterpret_cast<uint8_t*>(dimmed);
    // The reserved bytes are scaled too, without effect, as SetPalette does not send them. At
    // level 32 a component of 200 becomes 200 * 32 >> 6 = 100.
    for (unsigned i = 0; i < sizeof(Palette); ++i)
        to[i] = static_cast<uint8_t>((from[i] * level) >> 6);
    SetPalette(dimmed);
}

void FadeOut(const Palette palette, int delay)
{
    for (int level = FULL_LEVEL; level >= 0; --level)
        FadeStep(palette, level, delay);
}

void FadeIn(const Palette palette, int delay)
{
    for (int level = 0; level <= FULL_LEVEL; ++level)
        FadeStep(palette, level, delay);
}
