// Reading the paint programs' text palettes a line at a time, and the
// numbers on a colour line. Shared by the JASC and GIMP palettes.
// Implemented in editor/palettes/palette_text.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gfx/io/palette.h"

// Room for a line; what a longer line holds past it (a long colour name) is
// passed over, never kept.
constexpr size_t TEXT_LINE_SIZE = 256;
// A text palette's colours must come within this many bytes of its start;
// more (an endless line, a device that never ends) and it is refused, so
// reading ends in good time whatever the file is.
constexpr uint64_t TEXT_PALETTE_LIMIT = 1 << 20;

// A text palette being read, a line at a time.
struct TextInput {
    std::FILE* file;
    uint64_t budget = TEXT_PALETTE_LIMIT;  // bytes it may still read
    bool first = true;                     // no line read yet
    bool overrun = false;                  // it stopped at the budget
};

// The next line (LF or CR LF ends it; the end of the file ends the last)
// into `line`, NUL-terminated, without its trailing blanks and line end, and
// without a UTF-8 byte order mark before the first line. A NUL byte in the
// file is no text: it is kept as a byte that no number or word starts with.
// False at the end of the file, and when the budget runs out (`overrun`).
bool ReadTextLine(TextInput& input, char (&line)[TEXT_LINE_SIZE]);

// A component as kelp's text palettes write it: the six bits the display
// shows of it, widened to eight by repeating their top bits, as kelp's
// pictures' palettes are (63 gives 255), so a paint program gets the very
// colours of an exported picture.
inline uint8_t WrittenComponent(uint8_t component)
{
    const int six = component >> 2;
    return static_cast<uint8_t>(six << 2 | six >> 4);
}

// Reads "R G B" (decimal 0-255, blanks before and between) at `text` into
// `entry` with its reserved byte 0, and points `text` past the three. False
// when they are not there or out of range, or when the third is followed
// by anything but a blank or the line's end.
bool ParseColorLine(const char*& text, PaletteEntry* entry);
