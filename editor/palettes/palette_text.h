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

// The next line of `file` (LF or CR LF ends it; the end of the file ends the
// last) into `line`, NUL-terminated, without its trailing blanks and line
// end, and without the UTF-8 byte order mark before the file's first line
// (`first` says that it is). A NUL byte in the file is no text: it is kept as
// a byte that no number or word starts with. False at the end of the file.
bool ReadTextLine(std::FILE* file, char (&line)[TEXT_LINE_SIZE], bool first);

// Reads "R G B" (decimal 0-255, blanks before and between) at `text` into
// `entry` with its reserved byte 0, and points `text` past the three. False
// when they are not there or out of range, or when the third is followed
// by anything but a blank or the line's end.
bool ParseColorLine(const char*& text, PaletteEntry* entry);
