// Reading a PNG file that a user made (kelptiles' import, a picture pasted
// from the clipboard): its pixels as the file holds them, palette indexes or colours, with no guess at what they
// mean. The program decides what to accept; libpng's own checks (signature,
// chunk CRCs, the compressed stream) decide what is a PNG at all.
//
// Implemented in platform/host/png_reader.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct PngPixels {
    int32_t width = 0;
    int32_t height = 0;
    // Palette indexes, one byte a pixel whatever the file's bit depth; the
    // file's own palette is not read. Otherwise red, green and blue, grey
    // widened to all three and any alpha left out, `sampleBytes` bytes a
    // component (2: a 16-bit file, high byte first).
    bool indexed = false;
    int sampleBytes = 1;
    std::unique_ptr<uint8_t[]> bytes;  // the rows without gaps
    size_t RowBytes() const { return size_t(width) * (indexed ? 1 : 3 * size_t(sampleBytes)); }
};

struct PngReadHooks {
    void* context = nullptr;
    // Asked once the header is read, before any pixel is: false refuses the
    // picture (PNG_READ_REFUSED) and nothing more is read or held.
    bool (*accept)(void* context, int32_t width, int32_t height) = nullptr;
    // Told after each row how many of `total` row reads are done (an
    // interlaced file reads its rows once a pass).
    void (*progress)(void* context, int64_t done, int64_t total) = nullptr;
};

enum PngReadResult {
    PNG_READ_OK,
    PNG_READ_FAILED,   // not a PNG libpng can read, or the file cannot be opened
    PNG_READ_REFUSED,  // `accept` said no; `pixels` holds the size alone
};

// Reads the file at `path` into `pixels`. On PNG_READ_FAILED `why` (of
// `whySize` bytes) says what was wrong, in libpng's words or the system's.
PngReadResult ReadPngPixels(const char* path, const PngReadHooks& hooks, PngPixels* pixels, char* why,
                            size_t whySize);
// The same from a PNG file's `size` bytes in memory (a picture taken from
// the clipboard).
PngReadResult ReadPngPixelsFromBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks,
                                     PngPixels* pixels, char* why, size_t whySize);
