// The picture on display as a PNG file: indexed in 8-bit modes (pixel values
// are the video memory bytes; PLTE holds the colours the DAC gives them
// through the pixel mask, each 6-bit component c written as (c << 2) |
// (c >> 4)), RGB in direct-colour modes and in text mode (the text screen's
// 640 x 400 picture, platform/vga.h).
//
// Implemented in platform/host/headless/display_png.cpp.
#pragma once

// 0 on success; -1 when there is no picture or the file cannot be
// written. The file appears whole or not at all: it is written beside its
// final name and renamed into place, so a failure leaves nothing behind and
// never damages a file that was there.
int WriteDisplayPng(const char* path);

// Why the last WriteDisplayPng failed, for messages ("" after a success).
const char* DisplayPngFailure();
