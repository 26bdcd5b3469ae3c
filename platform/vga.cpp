// VGA model: input status 1 (port 3DAh) with the 70 Hz vertical retrace,
// video memory with the legacy window at A0000h and the linear frame buffer,
// and the current mode. See platform/vga.h for the ports and the way a poll
// of the retrace waits.
#include "platform/vga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/idle.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/vga_dac.h"

namespace {

constexpr int32_t MODE_13H_WIDTH = 320;
constexpr int32_t MODE_13H_HEIGHT = 200;

// What the card shows: the mode and, in a VBE mode, its layout.
struct ShownMode {
    uint16_t number;
    int32_t width;
    int32_t height;
    int32_t depth;
    uint32_t pitch;
};

// Constant-initialised: the machine powers on during static initialisation,
// possibly before this file's dynamic initialisers run.
constinit ShownMode Shown = {VIDEO_MODE_TEXT, 0, 0, 0, 0};
constinit uint32_t MemorySize = VGA_MINIMUM_MEMORY_SIZE;
constinit uint32_t WindowOffset = 0;
constinit uint64_t Generation = 0;
constinit bool AnswerKnown = false;
constinit bool LastAnswer = false;

// The model's largest memory, allocated once and never freed: mappings of
// the frame buffer hold its address, the back ends may still show it from
// exit handlers, and pages the card never uses are never touched. Every byte
// past MemorySize stays 0.
uint8_t* Memory()
{
    static auto* memory = static_cast<uint8_t*>(std::calloc(VGA_MAXIMUM_MEMORY_SIZE, 1));
    if (!memory) {
        std::fputs("No memory for the video card.\n", stderr);
        std::abort();
    }
    return memory;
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
    return Memory();
}

uint32_t VideoMemorySize()
{
    return MemorySize;
}

void SetVideoMemorySize(uint32_t bytes)
{
    bytes = bytes < VGA_MINIMUM_MEMORY_SIZE ? VGA_MINIMUM_MEMORY_SIZE
          : bytes > VGA_MAXIMUM_MEMORY_SIZE ? VGA_MAXIMUM_MEMORY_SIZE
                                            : bytes;
    // Clears the old size too, so the bytes past the new one read 0.
    std::memset(Memory(), 0, bytes > MemorySize ? bytes : MemorySize);
    MemorySize = bytes;
    ++Generation;
}

uint64_t VideoMemoryGeneration()
{
    return Generation;
}

void CountVideoMemoryChange()
{
    ++Generation;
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
    auto frameBuffer = reinterpret_cast<uintptr_t>(memory);
    uint8_t* reached = nullptr;
    if (RangeWithin(linear, length, VGA_WINDOW_ADDRESS, VGA_WINDOW_SIZE)) {
        uint64_t at = WindowOffset + (linear - VGA_WINDOW_ADDRESS);
        if (RangeWithin(at, length, 0, MemorySize))
            reached = memory + at;
    } else if (RangeWithin(linear, length, frameBuffer, MemorySize) &&
               PhysicalMappingCovers(static_cast<LinearAddress>(linear), length)) {
        reached = memory + (linear - frameBuffer);
    }
    if (reached)
        ++Generation;
    return reached;
}

uint16_t VideoMode()
{
    return Shown.number;
}

void SetVideoMode(uint8_t mode)
{
    switch (mode) {
    case VIDEO_MODE_320X200X8:
        std::memset(VideoMemory(), 0, MemorySize);
        Shown = {mode, MODE_13H_WIDTH, MODE_13H_HEIGHT, 8, MODE_13H_WIDTH};
        break;
    case VIDEO_MODE_TEXT:
        Shown = {mode, 0, 0, 0, 0};
        break;
    default:
        return;
    }
    WindowOffset = 0;
    ++Generation;
}

void SetVbeVideoMode(uint16_t number, int32_t width, int32_t height, int32_t depth, uint32_t pitch,
                     bool clear)
{
    if (clear)
        std::memset(VideoMemory(), 0, MemorySize);
    Shown = {number, width, height, depth, pitch};
    WindowOffset = 0;
    ++Generation;
}

uint32_t VideoWindowOffset()
{
    return WindowOffset;
}

void SetVideoWindowOffset(uint32_t offset)
{
    WindowOffset = offset;
}

bool DisplayedPicture(VideoPicture* picture)
{
    if (Shown.number == VIDEO_MODE_TEXT || Shown.width <= 0 || Shown.height <= 0)
        return false;
    // A layout the memory cannot hold shows nothing rather than bytes past it.
    if (uint64_t{Shown.pitch} * static_cast<uint64_t>(Shown.height) > MemorySize)
        return false;
    *picture = {
        .width = Shown.width,
        .height = Shown.height,
        .depth = Shown.depth,
        .pitch = Shown.pitch,
        .pixels = VideoMemory(),
    };
    return true;
}

uint32_t ShownDacColor(DacColor color)
{
    return Widen(color.red, 6) << 16 | Widen(color.green, 6) << 8 | Widen(color.blue, 6);
}

uint32_t DisplayedColor(uint8_t pixel)
{
    return ShownDacColor(DacEntry(pixel & DacPixelMask()));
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
    Shown = {VIDEO_MODE_TEXT, 0, 0, 0, 0};
    WindowOffset = 0;
    std::memset(VideoMemory(), 0, MemorySize);
    // Keeps counting across resets, as the DAC's generation does: a back end
    // that outlives a reset must still see that the picture changed.
    ++Generation;
    AnswerKnown = false;
    LastAnswer = false;
    ClaimPort(INPUT_STATUS_1_PORT, ReadInputStatus, nullptr);
}
