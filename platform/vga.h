// VGA: input status 1 with the vertical retrace, video memory, the current
// mode. The DAC is apart (platform/vga_dac.h).
//
//   3DAh  read: input status 1
//         bit 3  vertical retrace: set for VGA_RETRACE_MICROS at the start of
//                every frame of the 70 Hz display (frames start at multiples
//                of TICK_MICROS on the machine clock)
//         other bits read 0
//
// A read of 3DAh is a wait point: it pumps the host. A program that polls
// the bit waits for it to change, so a read that would give the same answer
// as the read before it waits for the next edge of the retrace instead (it
// sleeps on the real clock, the virtual clock jumps there) and gives the new
// state. No loop on the bit spins, and on the virtual clock one WaitRetrace
// from any time moves the clock to the next retrace start: one tick a frame.
//
// Video memory: VideoMemorySize() bytes on the card (the model card's,
// platform/video_card.h). Mode 13h shows the first 64000 bytes, one byte a
// pixel, through the DAC; a VBE mode shows its rows from offset 0 as its mode
// information lays them out. The legacy window of 64 KiB at A0000h shows
// video memory from the window offset on (0 but in a banked VBE mode).
// Under the DPMI host the first megabyte keeps its physical addresses as
// linear ones, so a descriptor with base A0000h reaches the window; a
// mapping of the linear frame buffer (DPMI 0800h) reaches the whole memory
// while it lasts. ReachVideoMemory resolves both to the bytes.
//
// Implemented in platform/vga.cpp.
#pragma once
#include <cstdint>

#include "platform/vga_dac.h"

constexpr uint16_t INPUT_STATUS_1_PORT = 0x3DA;
constexpr uint8_t INPUT_STATUS_RETRACE = 0x08;
// Two scan lines of the 31.5 kHz line rate.
constexpr uint64_t VGA_RETRACE_MICROS = 64;

constexpr uint32_t VGA_WINDOW_ADDRESS = 0xA0000;
constexpr uint32_t VGA_WINDOW_SIZE = 0x10000;
// A VGA has at least its 256 KiB; the model holds at most 16 MiB.
constexpr uint32_t VGA_MINIMUM_MEMORY_SIZE = 256 * 1024;
constexpr uint32_t VGA_MAXIMUM_MEMORY_SIZE = 16 * 1024 * 1024;

constexpr uint8_t VIDEO_MODE_TEXT = 0x03;
constexpr uint8_t VIDEO_MODE_320X200X8 = 0x13;

// The machine clock at which the retrace of frame `frame` starts.
uint64_t RetraceStartMicros(uint64_t frame);
// Whether the retrace signal is up at machine time `micros`.
bool RetraceAt(uint64_t micros);

// The card's memory. It stays at one address for the life of the program,
// whatever its size; every byte past the size reads 0.
uint8_t* VideoMemory();
uint32_t VideoMemorySize();
// For the card: its size, clamped to the model's range. Clears the memory.
void SetVideoMemorySize(uint32_t bytes);

// Counts every opening of video memory for writing and every mode change, so
// a back end knows when the picture may have changed.
uint64_t VideoMemoryGeneration();

// The bytes that `selector`:`offset` reaches for an access of `length` bytes
// (the writes of the display drivers), or null when the range passes the
// segment's limit or does not lie in video memory (a real machine faults).
// Counts as a write of video memory.
uint8_t* ReachVideoMemory(uint16_t selector, uint32_t offset, uint32_t length);

// The current video mode: a BIOS mode (VIDEO_MODE_TEXT at power-on,
// VIDEO_MODE_320X200X8) or a VBE mode number (100h on).
uint16_t VideoMode();
// For the video BIOS: enters BIOS mode `mode`. Mode 13h clears video memory.
// Modes the card lacks change nothing.
void SetVideoMode(uint8_t mode);
// For the VBE BIOS: enters VBE mode `number`, which shows `width` x `height`
// pixels of `depth` bits, rows `pitch` bytes apart from offset 0; clears
// video memory when `clear`. The window goes back to offset 0.
void SetVbeVideoMode(uint16_t number, int32_t width, int32_t height, int32_t depth, uint32_t pitch,
                     bool clear);

// The offset in video memory that the window at A0000h shows.
uint32_t VideoWindowOffset();
void SetVideoWindowOffset(uint32_t offset);

// What the card shows: in a graphics mode, `width` x `height` pixels of
// `depth` bits (8 through the DAC; 15, 16, 24 and 32 direct), rows `pitch`
// bytes apart from `pixels` on. False in text mode, which shows no picture.
struct VideoPicture {
    int32_t width;
    int32_t height;
    int32_t depth;
    uint32_t pitch;
    const uint8_t* pixels;
};
bool DisplayedPicture(VideoPicture* picture);

// What the card shows in text mode (platform/vga_text_mode.cpp): the cells of
// the text screen (platform/text_screen.h) drawn through the character
// generator's 8 x 16 glyphs (platform/vga_text_font.h), 640 x 400 pixels of
// 32 bits (blue, green, red, 0) in the 16 text colours: attribute bits 0-3
// the foreground, bits 4-7 the background (bit 7 a bright background, as
// the card shows it with blinking off). The cursor, unless hidden, is the
// rows of its cell that its shape names (the BIOS's shape counts eight
// rows a cell, so each counts for two) in the cell's foreground; it does
// not blink. False in a graphics mode. The picture stays at one address
// and is drawn again only when the cells or the cursor changed, which then
// counts as a write of video memory (VideoMemoryGeneration).
constexpr int32_t TEXT_PICTURE_WIDTH = 640;
constexpr int32_t TEXT_PICTURE_HEIGHT = 400;
bool DisplayedTextPicture(VideoPicture* picture);
// Text colour `index` (0-15) as 0x00RRGGBB: the DAC's six-bit levels 0,
// 2Ah and 3Fh (15h added for the bright ones, and brown's green halved)
// widened as the monitor shows them (ShownDacColor).
uint32_t TextModeColor(int index);
// For the text mode's reader: the cells changed (the console writes them
// directly, so no opening of video memory counted it).
void CountVideoMemoryChange();

// The colour the monitor shows for a DAC colour: each 6-bit component c
// widened to eight bits as (c << 2) | (c >> 4); 0x00RRGGBB.
uint32_t ShownDacColor(DacColor color);
// The colour the monitor shows for pixel value `pixel` of an 8-bit mode:
// the DAC entry the pixel mask selects, widened as ShownDacColor does.
uint32_t DisplayedColor(uint8_t pixel);
// Row `row` of the picture as 0x00RRGGBB values, `picture.width` of them.
// Direct-colour components are widened the same way ((c << 3) | (c >> 2) for
// five bits).
void DisplayedRow(const VideoPicture& picture, int row, uint32_t* rgb);

// Power-on: text mode, the window at offset 0, video memory zeroed, the
// retrace's last answer forgotten; claims port 3DAh. The memory's size is
// the card's (InstallVideoCard).
void ResetVga();
