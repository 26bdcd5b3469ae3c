// The palette files of Load Pal and Save Pal, read and written without any
// dialog, so that every program reads a chosen file as Load Pal does and
// writes it as Save Pal does.
//
// Read (by the name's ending, without regard to case):
//   ".000" to ".009", ".frz"  a Snes9x snapshot;  ".mc0" to ".mc9", ".mca"
//        a Mednafen state;  ".gpl"  a GIMP palette;  "pal" whose first line
//        is "JASC-PAL"  a JASC palette (palette_kinds.h). Asked first; a
//        file of these endings that is not what it says is "Invalid palette
//        file.", one that cannot be opened "File not found."
//   "pal" (the last three characters)  exactly 48 bytes: 16 entries of red,
//        green and blue, six bits each (entries 0-15 only); any other
//        length: a raw or RIFF palette file, read by the library
//        (gfx/io/palette_file.h)
//   ".cg"  512 bytes: 256 SNES colour words (snes_color.h)
//   "zs?"  (the last three characters begin with "zs": ".zst", ".zs1" to
//        ".zs9", an emulator's save state) the same 512 bytes at offset
//        1560
// A file shorter than its 512 bytes changes only the entries it covers. A
// six-bit component c loads as c << 2, kept to eight bits. A FIFO, a device
// or a socket is no palette file: "Invalid palette file.", refused without
// waiting for a writer.
//
// Written (Save Pal's six types):
//   1 "SNES 15-Bit BGR Palette"  512 bytes, a colour word an entry (bit 15
//                                clear), low byte first
//   2 "24-Bit RGB Raw Palette"   the library's raw file (768 bytes)
//   3 "24-Bit RIFF Palette"      the library's RIFF file (1048 bytes)
//   4 "16 Color TLayer Palette"  48 bytes: entries 0-15, each component >> 2
//   5 "GIMP Palette"             text, all 256 entries (palette_kinds.h)
//   6 "JASC Palette"             text, all 256 entries (palette_kinds.h)
// Every file replaces the old one only once all of it is on disk
// (platform/files/file_replace.h); a failure leaves the old one as it was.
//
// Implemented in editor/palettes/chosen_palette.cpp (reading) and
// editor/palettes/palette_writers.cpp (writing).
#pragma once
#include <cstddef>

#include "gfx/io/palette.h"

enum ChosenPaletteRead {
    CHOSEN_PALETTE_READ,     // the palette holds the file's colours
    CHOSEN_PALETTE_NO_KIND,  // the name has none of the endings: nothing read
    CHOSEN_PALETTE_FAILED,   // nothing changed; the message says why
};

// Reads the file at `path` into `palette` as Load Pal does. On failure
// `message` (of `messageSize` bytes) holds what to show: "File not found."
// for a ".cg", save state, JASC or GIMP palette that cannot be opened,
// "Invalid palette file." for a save state or text palette that is not
// one, the library's text for another "pal" file it cannot read.
ChosenPaletteRead ReadChosenPalette(const char* path, Palette palette, char* message, size_t messageSize);

enum SavePaletteType {
    SAVE_TYPE_SNES = 1,
    SAVE_TYPE_RAW = 2,
    SAVE_TYPE_RIFF = 3,
    SAVE_TYPE_TLAYER = 4,
    SAVE_TYPE_GIMP = 5,
    SAVE_TYPE_JASC = 6,
};

// The ending that names a file of each type for Load Pal: ".cg" for type
// 1, ".gpl" for 5, ".pal" for the others ("" for no type).
const char* SaveTypeEnding(int type);

constexpr size_t SNES_PALETTE_FILE_SIZE = 512;
constexpr size_t TLAYER_PALETTE_FILE_SIZE = 48;
constexpr int TLAYER_PALETTE_ENTRIES = 16;

// Writes `palette` as a file of Save Pal's `type`. 0, or -1 with `message`
// holding what to show: "Can't open file for writing." for types 1, 4, 5
// and 6, the library's text for types 2 and 3.
int WritePaletteOfType(int type, const char* path, const Palette palette, char* message, size_t messageSize);

// Types 1 and 4 alone: 0, or -1 when the file could not be written.
int WriteSnesPalette(const char* path, const Palette palette);
int WriteTLayerPalette(const char* path, const Palette palette);
