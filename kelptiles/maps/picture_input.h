// A picture as the map commands read it: whole (a map's picture is at most
// 1024 x 1024 pixels), its layout as the file gives it (indexed or RGB, the
// file's own palette), and for convert each pixel made a SNES colour word
// (an indexed picture's through its palette), its size whole 8 x 8 cells
// and no more than a map of 64 x 64 entries holds.
//
// Implemented in kelptiles/maps/picture_input.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "kelptiles/maps/picture_tiles.h"
#include "platform/host/png_reader.h"

struct WholePicture {
    PngLayout layout;
    std::vector<uint8_t> bytes;  // the rows without gaps

    // Pixel `pixel` (in reading order) of an indexed picture: its index.
    uint8_t IndexAt(size_t pixel) const { return bytes[pixel]; }
    // Of a picture not indexed, 0xRRGGBB (of 16-bit samples, their high
    // bytes).
    uint32_t RgbAt(size_t pixel) const;
    // The colour it shows: an RGB pixel's own, an indexed one's palette
    // entry; false for an index past the file's palette.
    bool ColorAt(size_t pixel, uint32_t* rgb) const;
};

// Reads the whole picture of the file at `path`, or of a PNG file's `size`
// bytes in memory. PngReadResult as OpenPngReader's; on PNG_READ_FAILED
// `why` says why.
PngReadResult ReadWholePicture(const char* path, const PngReadHooks& hooks, WholePicture* picture, char* why,
                               size_t whySize);
PngReadResult ReadWholePictureOnBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks,
                                      WholePicture* picture, char* why, size_t whySize);

// Whether a picture of this size can be converted; `why` (at least 128
// bytes) says what is wrong when not.
bool PictureSizeFits(int32_t width, int32_t height, char* why, size_t whySize);

// Every pixel's colour as a SNES colour word into `colors`, and `picture`
// over them. False when an indexed pixel's index is past the file's
// palette: `*badPixel` is the first.
bool ColorsOfPixels(const WholePicture& whole, std::vector<uint16_t>* colors, ColorPicture* picture,
                    size_t* badPixel);
