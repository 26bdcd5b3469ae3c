// Palette files, read and written through streams.
//   raw (kind 0): 768 bytes, 256 x red, green, blue, entry 0 first.
//   RIFF (kind 1): 1048 bytes, the 24-byte header below, then 256 x red,
//                  green, blue, flags.
// Implemented in gfx/io/palette_file.cpp.
#pragma once
#include <cstdint>

#include "gfx/io/palette.h"

constexpr int PALETTE_FILE_RAW = 0;
constexpr int PALETTE_FILE_RIFF = 1;

constexpr int RAW_PALETTE_FILE_SIZE = 768;

// The RIFF palette header as it lies in the file (every number little-endian).
// The two size fields are written 4 more than the bytes that follow them.
struct RiffPaletteHeader {
    char riff[4];        // "RIFF"
    uint32_t riffSize;   // 1044
    char form[4];        // "PAL "
    char chunk[4];       // "data"
    uint32_t chunkSize;  // 1032
    uint16_t version;    // 0x0300
    uint16_t entries;    // 256
};
static_assert(sizeof(RiffPaletteHeader) == 24);

constexpr int RIFF_PALETTE_HEADER_SIZE = sizeof(RiffPaletteHeader);
constexpr int RIFF_PALETTE_FILE_SIZE = RIFF_PALETTE_HEADER_SIZE + 4 * PALETTE_ENTRIES;
static_assert(RIFF_PALETTE_FILE_SIZE == 1048);

// Reads a RIFF or (any file not starting "RIFF") raw palette file into
// `palette`: 1 when read, 0 after reporting ("Palette `%s' was not found.",
// or "Invalid palette file." for a RIFF file of another form type and for a
// FIFO, a device or a socket, refused without waiting for a writer; the
// palette is then as it was). A raw file shorter than 768 bytes gives 255
// for every component it lacks; a short RIFF file likewise.
int ReadPaletteFile(const char* path, Palette palette);
// Writes `palette` as a file of `kind` (PALETTE_FILE_RAW or PALETTE_FILE_RIFF;
// any other kind makes an empty file), replacing a file of that name only
// once the whole new one is on disk (platform/files/file_replace.h). 0, or -1
// after reporting when the file could not be created ("Can not open file
// `%s' for writing.\n"; a read-only file or folder included) or not written
// in full ("Can not write palette file `%s'."); the old file is then as it
// was.
int WritePaletteFile(const char* path, const Palette palette, int kind);
