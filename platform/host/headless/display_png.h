// The picture on display as a PNG file: indexed in 8-bit modes (pixel values
// are the video memory bytes; PLTE holds the colours the DAC gives them
// through the pixel mask, each 6-bit component c written as (c << 2) |
// (c >> 4)), RGB in direct-colour modes and in text mode (the text screen's
// 640 x 400 picture, platform/vga.h).
//
// Implemented in platform/host/headless/display_png.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// 0 on success; -1 when there is no picture or the file cannot be
// written. The file appears whole or not at all: it is written beside its
// final name and renamed into place, so a failure leaves nothing behind and
// never damages a file that was there.
int WriteDisplayPng(const char* path);

// Why the last WriteDisplayPng failed, for messages ("" after a success).
const char* DisplayPngFailure();

// A picture of palette indexes that is not on display (kelptiles' sheets of
// tiles): `width` x `height` bytes, rows `pitch` bytes apart from `pixels`.
struct IndexedPicture {
    int32_t width;
    int32_t height;
    size_t pitch;
    const uint8_t* pixels;
    // 256 colours 0x00RRGGBB for the PNG's palette (kelptiles' scenes: the
    // colour memory's own); null for the DAC's, as on display.
    const uint32_t* colors = nullptr;
};

// Told how many rows are written so far, after each row.
using PngRowsWritten = void (*)(void* context, int32_t rows);

// Writes `picture` as an indexed PNG with its own colours or else the
// palette an 8-bit mode's shot gets now: the DAC's colours through the pixel mask, widened as above
// (PngPaletteColor). Like WriteDisplayPng, the file appears whole or not at
// all. `progress`, when not null, is called with `context` after each row.
// 0, or -1 with the reason in DisplayPngFailure.
int WriteIndexedPng(const char* path, const IndexedPicture& picture, PngRowsWritten progress = nullptr,
                    void* context = nullptr);

// The same PNG as bytes in memory (a picture for the clipboard) into
// `bytes`. 0, or -1 with the reason in DisplayPngFailure.
int EncodeIndexedPng(const IndexedPicture& picture, std::vector<uint8_t>* bytes);

// The colour a PNG written now gives palette index `index`, 0x00RRGGBB: the
// DAC entry the pixel mask selects, widened.
uint32_t PngPaletteColor(uint8_t index);
