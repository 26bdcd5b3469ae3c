// VGA model: input status 1 (port 3DAh) with the 70 Hz vertical retrace,
// video memory with the legacy window at A0000h, and the current mode. See
// platform/vga.h for the ports and the way a poll of the retrace waits.
#include "platform/vga.h"

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/idle.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/vga_dac.h"

namespace {

// A VGA card has at least its 256 KiB; the legacy window must fit.
constexpr uint32_t VGA_MINIMUM_MEMORY_SIZE = 256 * 1024;
constexpr int32_t MODE_13H_WIDTH = 320;
constexpr int32_t MODE_13H_HEIGHT = 200;

// Constant-initialised: the machine powers on during static initialisation,
// possibly before this file's dynamic initialisers run.
constinit uint8_t Mode = VIDEO_MODE_TEXT;
constinit uint32_t MemorySize = VGA_DEFAULT_MEMORY_SIZE;
constinit uint64_t Generation = 0;
constinit bool AnswerKnown = false;
constinit bool LastAnswer = false;

// Held on the heap and never destroyed, for the same reason, and because the
// back ends may still show it from exit handlers.
std::vector<uint8_t>& Memory()
{
    static auto* memory = new std::vector<uint8_t>(VGA_DEFAULT_MEMORY_SIZE);
    return *memory;
}

// The next change of the retrace signal after machine time `micros`.
uint64_t NextRetraceEdge(uint64_t micros)
{
    uint64_t frame = micros / TICK_MICROS;
    uint64_t start = RetraceStartMicros(frame);
    if (micros < start + VGA_RETRACE_MICROS)
        return start + VGA_RETRACE_MICROS;
    return RetraceStartMicros(frame + 1);
}

uint8_t ReadInputStatus(uint16_t)
{
    uint64_t now = MachineMicros();
    bool retrace = RetraceAt(now);
    if (AnswerKnown && retrace == LastAnswer) {
        // The program is waiting for the bit to change: wait for it here
        // instead of letting it spin. Report the state the edge brings even
        // if a sleep overshot the next edge, so a short retrace is never
        // missed.
        SleepUntilMicros(NextRetraceEdge(now));
        retrace = !retrace;
    }
    AnswerKnown = true;
    LastAnswer = retrace;
    PumpHost();
    return retrace ? INPUT_STATUS_RETRACE : 0;
}

// Whether [start, start + length) lies inside [first, first + size).
bool RangeWithin(uint64_t start, uint64_t length, uint64_t first, uint64_t size)
{
    return start >= first && length <= size && start - first <= size - length;
}

// Widens a component of `bits` bits to eight by repeating its top bits.
uint32_t Widen(uint32_t component, int bits)
{
    return (component << (8 - bits)) | (component >> (2 * bits - 8));
}

uint16_t Word16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

uint64_t RetraceStartMicros(uint64_t frame)
{
    return frame * TICK_MICROS;
}

bool RetraceAt(uint64_t micros)
{
    return micros % TICK_MICROS < VGA_RETRACE_MICROS;
}

uint8_t* VideoMemory()
{
    return Memory().data();
}

uint32_t VideoMemorySize()
{
    return MemorySize;
}

void SetVideoMemorySize(uint32_t bytes)
{
    MemorySize = bytes < VGA_MINIMUM_MEMORY_SIZE ? VGA_MINIMUM_MEMORY_SIZE : bytes;
    Memory().assign(MemorySize, 0);
    ++Generation;
}

uint64_t VideoMemoryGeneration()
{
    return Generation;
}

uint8_t* ReachVideoMemory(uint16_t selector, uint32_t offset, uint32_t length)
{
    LinearAddress base = 0;
    if (length == 0 || GetSegmentBase(selector, &base) != 0)
        return nullptr;
    if (uint64_t{offset} + length - 1 > SegmentLimit(selector))
        return nullptr;
    uint64_t linear = uint64_t{base} + offset;
    uint8_t* memory = VideoMemory();
    uint8_t* reached = nullptr;
    if (RangeWithin(linear, length, VGA_WINDOW_ADDRESS, VGA_WINDOW_SIZE))
        reached = memory + (linear - VGA_WINDOW_ADDRESS);
    else if (RangeWithin(linear, length, reinterpret_cast<uintptr_t>(memory), MemorySize))
        reached = memory + (linear - reinterpret_cast<uintptr_t>(memory));
    if (reached)
        ++Generation;
    return reached;
}

uint8_t VideoMode()
{
    return Mode;
}

void SetVideoMode(uint8_t mode)
{
    if (mode != VIDEO_MODE_TEXT && mode != VIDEO_MODE_320X200X8)
        return;
    if (mode == VIDEO_MODE_320X200X8)
        std::memset(VideoMemory(), 0, MemorySize);
    Mode = mode;
    ++Generation;
}

bool DisplayedPicture(VideoPicture* picture)
{
    if (Mode != VIDEO_MODE_320X200X8)
        return false;
    *picture = {
        .width = MODE_13H_WIDTH,
        .height = MODE_13H_HEIGHT,
        .depth = 8,
        .pitch = MODE_13H_WIDTH,
        .pixels = VideoMemory(),
    };
    return true;
}

uint32_t DisplayedColor(uint8_t pixel)
{
    DacColor color = DacEntry(pixel & DacPixelMask());
    return Widen(color.red, 6) << 16 | Widen(color.green, 6) << 8 | Widen(color.blue, 6);
}

void DisplayedRow(const VideoPicture& picture, int row, uint32_t* rgb)
{
    const uint8_t* from = picture.pixels + size_t{picture.pitch} * row;
    for (int x = 0; x < picture.width; ++x) {
        switch (picture.depth) {
        case 8:
            rgb[x] = DisplayedColor(from[x]);
            break;
        case 15: {
            uint32_t w = Word16(from + 2 * x);
            rgb[x] = Widen(w >> 10 & 31, 5) << 16 | Widen(w >> 5 & 31, 5) << 8 | Widen(w & 31, 5);
            break;
        }
        case 16: {
            uint32_t w = Word16(from + 2 * x);
            rgb[x] = Widen(w >> 11 & 31, 5) << 16 | Widen(w >> 5 & 63, 6) << 8 | Widen(w & 31, 5);
            break;
        }
        case 24: {
            const uint8_t* p = from + 3 * x;
            rgb[x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            break;
        }
        default: {
            const uint8_t* p = from + 4 * x;
            rgb[x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            break;
        }
        }
    }
}

void ResetVga()
{
    Mode = VIDEO_MODE_TEXT;
    MemorySize = VGA_DEFAULT_MEMORY_SIZE;
    Memory().assign(MemorySize, 0);
    // Keeps counting across resets, as the DAC's generation does: a back end
    // that outlives a reset must still see that the picture changed.
    ++Generation;
    AnswerKnown = false;
    LastAnswer = false;
    ClaimPort(INPUT_STATUS_1_PORT, ReadInputStatus, nullptr);
}
