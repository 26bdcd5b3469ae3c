// The palette kinds of today's emulators and paint programs, read beside the
// ".cg", save-state and "pal" files Load Pal always took: Snes9x snapshots,
// Mednafen states, JASC and GIMP palettes; and the GIMP and JASC writers of
// Save Pal. Load Pal, Save Pal and kelptiles' --palette call the same
// routines, so every program reads a file alike.
//
// A reader changes only the entries the file covers, and nothing at all when
// it refuses the file; it never touches the display (the caller applies the
// palette as for every other kind). Colours convert as the design's do: a
// 15-bit word as ".cg" does (red = (w & 0x1F) << 3, green = ((w >> 5) &
// 0x1F) << 3, blue = ((w >> 10) & 0x1F) << 3, bit 15 ignored), an 8-bit
// component of a text palette kept as it is; the reserved byte becomes 0.
// The text palettes are written as the display shows the colours: six bits
// a component, widened by repeating their top bits.
//
// Implemented in editor/palettes/palette_kinds.cpp (naming and dispatch),
// snes9x_snapshot.cpp, mednafen_state.cpp (through state_input.h),
// jasc_palette.cpp and gimp_palette.cpp.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "gfx/io/palette.h"

enum PaletteKind {
    PALETTE_KIND_OTHER,     // none of these: the design's own rules apply
    PALETTE_KIND_SNES9X,    // names ending ".000" to ".009" or ".frz"
    PALETTE_KIND_MEDNAFEN,  // names ending ".mc0" to ".mc9" or ".mca"
    PALETTE_KIND_JASC,      // names ending "pal" whose first line is "JASC-PAL"
    PALETTE_KIND_GIMP,      // names ending ".gpl"
};

enum PaletteReadResult {
    PALETTE_READ_OK,         // the palette holds the file's colours
    PALETTE_READ_NOT_FOUND,  // the file cannot be opened (or is a folder): "File not found."
    PALETTE_READ_INVALID,    // the content is not of that kind, or it is no file: "Invalid palette file."
};

// A save state is read only as far as its colours. One that would inflate
// past this many bytes before them is refused, so a crafted file can make
// the reader neither hold nor unpack more; what it skips it does not keep.
constexpr uint64_t STATE_INFLATE_LIMIT = uint64_t{64} << 20;

// The file dialog's patterns for the kinds named by their ending alone (JASC
// palettes end in ".pal", which the dialog offers already).
constexpr char PALETTE_KINDS_FILTER[] =
    "*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;"
    "*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9;*.mca;*.gpl";
// Its save states alone (the scene view's Load State offers these).
constexpr char SAVE_STATE_FILTER[] =
    "*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;"
    "*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9;*.mca";
static_assert(std::string_view(PALETTE_KINDS_FILTER).starts_with(SAVE_STATE_FILTER),
              "the save states' patterns are Load Pal's");

// Whether `path` ends in `ending` (lower case), without regard to case; in
// `ending`, '#' stands for any digit and '?' for any character.
bool NameEndsWith(const char* path, const char* ending);

// Opens `path` for binary reading; null when it cannot, and for a folder,
// which opens here (unlike on DOS) but holds no palette. Never waits: a
// FIFO, a device or a socket is refused at once, null too, and `*refused`
// (when given) tells them from a file that cannot be opened.
std::FILE* OpenPaletteFile(const char* path, bool* refused = nullptr);

// Which of these kinds `path` names, by its ending without regard to case.
// A name whose last three characters are "pal" is PALETTE_KIND_JASC only
// when the file opens and its first line is "JASC-PAL"; otherwise it is
// PALETTE_KIND_OTHER, and the 48-byte and raw/RIFF rules read it. Ask this
// first, before those rules, which would read a JASC file's text as colours.
PaletteKind ClassifyPaletteFile(const char* path);

// Reads the colours of the file at `path`, taken as `kind`, into `palette`.
// PALETTE_KIND_OTHER is never read here: PALETTE_READ_INVALID.
PaletteReadResult ReadPaletteOfKind(PaletteKind kind, const char* path, Palette palette);

// The same on a file already open for binary reading (a pipe or a block in
// memory will do: it is read once, front to back, and left open).
PaletteReadResult ReadOpenPalette(PaletteKind kind, std::FILE* file, Palette palette);

// Write all 256 entries as a GIMP palette ("GIMP Palette", its name the
// file's, 16 columns, one "R G B\tIndex N" line an entry) or a JASC palette
// ("JASC-PAL", "0100", "256", one "R G B" line an entry, CR LF line ends),
// each component as the display shows it (WrittenComponent,
// editor/palettes/palette_text.h), replacing the file at `path` only once
// all of it is written. 0, or -1 when
// the file could not be written: "Can't open file for writing."; the old
// file, if any, is then as it was.
int WriteGimpPalette(const char* path, const Palette palette);
int WriteJascPalette(const char* path, const Palette palette);
