// What the map commands' options name that other commands' do not: the
// three formats a background's tiles come in, a colour, and the offsets in
// the ROM their options give.
//
// Implemented in kelptiles/maps/map_options.cpp.
#pragma once
#include <cstdint>

struct SceneCommandLine;

// "2BPP", "4BPP" or "8BPP" in any case, or kelp's key for it (2, 3, 4): its
// bits a pixel and its name as kelp shows it. False for any other text.
bool ReadMapFormat(const char* text, int* bitsPerPixel, const char** name);

// "RRGGBB" (a "#" before it allowed): the colour 0xRRGGBB.
bool ReadColorText(const char* text, uint32_t* rgb);

// The value `text` of option `name` as ReadOffset reads an offset or a SNES
// address: 0, or the misuse status after saying why it is none.
int ReadOffsetOption(const SceneCommandLine& line, const char* name, const char* text, int32_t* offset);
