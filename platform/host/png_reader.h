// Reading a PNG file that a user made (kelptiles' import): its pixels as the
// file holds them, palette indexes or colours, with no guess at what they
// mean. The program decides what to accept; libpng's own checks (signature,
// chunk CRCs, the compressed stream) decide what is a PNG at all.
//
// Implemented in platform/host/png_reader.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
    // Pixel `pixel` (in reading order) of a picture not indexed, as
    // 0xRRGGBB: of 16-bit samples, their high bytes.
    uint32_t RgbAt(size_t pixel) const
    {
        const uint8_t* sample = bytes.get() + pixel * 3 * size_t(sampleBytes);
        return uint32_t(sample[0]) << 16 | uint32_t(sample[sampleBytes]) << 8 | sample[2 * sampleBytes];
    }
};

struct PngReadHooks {
    void* context = nullptr;
    // Asked once the header is read, before any pixel is: false refuses the
    // picture (PNG_READ_REFUSED) and nothing more is read or held.
    bool (*accept)(void* context, int32_t width, int32_t height) = nullptr;
    // Told after each row how many of `total` row reads are done (an
    // interlaced file reads its rows once a pass).
    void (*progress)(void* context, int64_t done, int64_t total) = nullptr;
    // An indexed picture read as the colours its palette gives its pixels
    // (an index past the palette's end is the file's fault), so that every
    // picture comes as red, green and blue.
    bool colors = false;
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
// The same from a file already open for reading (bytes in memory, through
// fmemopen); it stays open.
PngReadResult ReadPngStream(std::FILE* file, const PngReadHooks& hooks, PngPixels* pixels, char* why,
                            size_t whySize);
