// Reading a PNG file that a user made (kelptiles' import, a picture pasted
// from the desktop's clipboard): its pixels as the file holds them, palette indexes or colours, with no guess at what they
// mean, a few rows at a time. The program decides what to accept; libpng's
// own checks (signature, chunk CRCs, the compressed stream) decide what is
// a PNG at all.
//
// The file is hostile input: libpng holds no chunk of more than
// PNG_CHUNK_MEMORY bytes nor more than PNG_CACHED_CHUNKS ancillary chunks,
// every ancillary chunk but the palette's transparency is skipped unread
// (texts, profiles, suggested palettes: nothing here uses them), and
// reading stops at the image's last row, so whatever follows it is never
// read. Memory is a few rows of the picture, except for an interlaced one,
// whose passes are gathered whole before its first row can be given.
//
// Implemented in platform/host/png_reader.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

// The most a chunk libpng keeps may take, and how many ancillary chunks it
// keeps: a chunk that claims more is refused before anything is allocated.
constexpr size_t PNG_CHUNK_MEMORY = size_t{1} << 20;
constexpr unsigned PNG_CACHED_CHUNKS = 64;

// What the file's header says, and its palette.
struct PngLayout {
    int32_t width = 0;
    int32_t height = 0;
    // Palette indexes, one byte a pixel whatever the file's bit depth.
    // Otherwise red, green and blue, grey widened to all three and any
    // alpha left out, `sampleBytes` bytes a component (2: a 16-bit file,
    // high byte first).
    bool indexed = false;
    int sampleBytes = 1;
    bool interlaced = false;
    // An indexed file's own palette (PLTE), 0xRRGGBB an entry.
    int paletteSize = 0;
    uint32_t palette[256] = {};
    size_t RowBytes() const { return size_t(width) * (indexed ? 1 : 3 * size_t(sampleBytes)); }
};

struct PngReadHooks {
    void* context = nullptr;
    // Asked once the header is read, before any pixel is: false refuses the
    // picture (PNG_READ_REFUSED) and nothing more is read or held.
    bool (*accept)(void* context, int32_t width, int32_t height) = nullptr;
    // Told as rows are read how many of `total` row reads are done (an
    // interlaced file reads its rows once a pass, all before the first row
    // is given).
    void (*progress)(void* context, int64_t done, int64_t total) = nullptr;
};

enum PngReadResult {
    PNG_READ_OK,
    PNG_READ_FAILED,   // not a PNG libpng can read, or the file cannot be opened
    PNG_READ_REFUSED,  // `accept` said no; `layout` holds the size alone
};

// An open PNG file being read (platform/host/png_reader.cpp).
struct PngReader;

// Opens the file at `path` and reads its header into `layout`. On
// PNG_READ_OK `*reader` is the open file, for ReadPngRows and then
// ClosePngReader; on PNG_READ_FAILED `why` (of `whySize` bytes) says what
// was wrong, in libpng's words or the system's. Nothing stays open but on
// PNG_READ_OK.
PngReadResult OpenPngReader(const char* path, const PngReadHooks& hooks, PngReader** reader, PngLayout* layout,
                            char* why, size_t whySize);

// The same for a PNG file's `size` bytes in memory (a picture the
// clipboard gave), which must outlive the reader.
PngReadResult OpenPngReaderOnBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks, PngReader** reader,
                                   PngLayout* layout, char* why, size_t whySize);

// The next `count` rows of the picture into `rows`, RowBytes() apart.
// False when the file is damaged or ends early (`why` says so), and after
// the picture's last row.
bool ReadPngRows(PngReader* reader, uint8_t* rows, int32_t count, char* why, size_t whySize);

// Closes the file and frees what reading it held; null is nothing.
void ClosePngReader(PngReader* reader);
