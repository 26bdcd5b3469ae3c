// Nearest-neighbour scaling of the card's picture into a 32-bit pixel buffer,
// the window's own. Pixel (x, y) of the target rectangle shows picture pixel
// (x * width / rectangle width, y * height / rectangle height), so every
// picture pixel becomes a block of whole target pixels and the mapping back
// from a window point is the same division (SdlWindowToPicture).
//
// Implemented in platform/host/sdl/picture_scaler.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host/sdl/sdl_video.h"
#include "platform/vga.h"

// Where red, green and blue sit in a 32-bit target pixel, eight bits each.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

uint32_t LayOutColor(uint32_t rgb, const PixelLayout& layout);

// Scales `picture` into `rect` of the target, whose rows are `targetPitch`
// bytes apart from `target` on (the rectangle's top left is at `target`
// plus its offsets). 8-bit pixels take their target value from `colors`
// (256 entries, already laid out); direct-colour pixels are laid out by
// `layout`. `scratch` holds a converted row between calls.
void ScalePicture(const VideoPicture& picture, const uint32_t* colors, const PixelLayout& layout,
                  uint8_t* target, int targetPitch, PictureRect rect, std::vector<uint32_t>* scratch);
