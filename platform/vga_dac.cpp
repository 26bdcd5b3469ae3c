// VGA DAC model (ports 3C6h-3C9h).
//
// The DAC has one address register and a step counter shared by reads and
// writes, as the real part does: writing either index port loads the address
// and starts again at red. Data writes are latched until the third (blue)
// component arrives, then the whole entry changes at once. Data reads take
// the components of the entry at the address. After the third access of
// either kind the address moves to the next entry (255 wraps to 0).
#include "platform/vga_dac.h"

#include <array>

#include "platform/machine.h"
#include "platform/ports.h"

namespace {

constexpr int DAC_ENTRIES = 256;
constexpr uint8_t COMPONENT_MASK = 0x3F;

enum DacMode : uint8_t { DAC_MODE_WRITE = 0, DAC_MODE_READ = 3 };

// Constant-initialised: the machine powers on during static initialisation,
// before any dynamic initialiser of this file would run.
std::array<DacColor, DAC_ENTRIES> Entries{};
uint8_t PixelMask = 0xFF;
uint8_t Address = 0;
uint8_t Step = 0;  // 0 red, 1 green, 2 blue
DacMode Mode = DAC_MODE_WRITE;
std::array<uint8_t, 3> Latch{};
uint64_t Generation = 0;

void StoreEntry(uint8_t index, DacColor color)
{
    color.red &= COMPONENT_MASK;
    color.green &= COMPONENT_MASK;
    color.blue &= COMPONENT_MASK;
    DacColor& entry = Entries[index];
    if (entry.red == color.red && entry.green == color.green && entry.blue == color.blue)
        return;
    entry = color;
    ++Generation;
}

// Moves to the next component; after blue, to the next entry.
void AdvanceStep()
{
    if (++Step == 3) {
        Step = 0;
        ++Address;
    }
}

uint8_t ReadDac(uint16_t port)
{
    switch (port) {
    case DAC_PIXEL_MASK_PORT:
        return PixelMask;
    case DAC_READ_INDEX_PORT:
        return Mode;
    case DAC_WRITE_INDEX_PORT:
        return Address;
    case DAC_DATA_PORT: {
        const DacColor& entry = Entries[Address];
        const uint8_t components[3] = {entry.red, entry.green, entry.blue};
        uint8_t value = components[Step];
        AdvanceStep();
        return value;
    }
    }
    return 0xFF;
}

void WriteDac(uint16_t port, uint8_t value)
{
    switch (port) {
    case DAC_PIXEL_MASK_PORT:
        if (PixelMask != value)
            ++Generation;
        PixelMask = value;
        break;
    case DAC_READ_INDEX_PORT:
        Address = value;
        Step = 0;
        Mode = DAC_MODE_READ;
        break;
    case DAC_WRITE_INDEX_PORT:
        Address = value;
        Step = 0;
        Mode = DAC_MODE_WRITE;
        break;
    case DAC_DATA_PORT:
        Latch[Step] = value;
        if (Step == 2)
            StoreEntry(Address, {Latch[0], Latch[1], Latch[2]});
        AdvanceStep();
        break;
    }
}

bool ValidIndex(int index)
{
    return index >= 0 && index < DAC_ENTRIES;
}

}  // namespace

DacColor DacEntry(int index)
{
    return ValidIndex(index) ? Entries[index] : DacColor{0, 0, 0};
}

void SetDacEntry(int index, DacColor color)
{
    if (ValidIndex(index))
        StoreEntry(static_cast<uint8_t>(index), color);
}

uint8_t DacPixelMask()
{
    return PixelMask;
}

uint64_t DacGeneration()
{
    return Generation;
}

void ResetVgaDac()
{
    Entries.fill({0, 0, 0});
    PixelMask = 0xFF;
    Address = 0;
    Step = 0;
    Mode = DAC_MODE_WRITE;
    Latch.fill(0);
    // The generation keeps counting across resets: a back end that outlives a
    // reset must still see that the entries changed.
    ++Generation;
    for (uint16_t port = DAC_PIXEL_MASK_PORT; port <= DAC_DATA_PORT; ++port)
        ClaimPort(port, ReadDac, WriteDac);
}
