// The demonstration's fixed test pattern: colour bars, a fan of lines,
// nested rectangles, text and a palettized image, laid out by the size of
// Screen, so every mode shows the same pattern at its own size and depth.
//
// The bars, lines, rectangles and text use only the eight colours whose
// components are 0 or 255, which every depth shows exactly alike; the image
// adds a ramp of colours through its palette. Implemented in
// demos/test_pattern.cpp.
#pragma once
#include "gfx/io/palette.h"

// The pattern's palette: entries 0-7 the eight pure colours (bit 0 blue,
// bit 1 green, bit 2 red), 8-255 a ramp.
void TestPatternPalette(Palette palette);

// Draws the pattern into Screen (a graphics mode must be set); at 8 bits it
// loads TestPatternPalette into the display first. `label` is written under
// the bars.
void DrawTestPattern(const char* label);
