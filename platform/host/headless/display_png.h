// The picture on display as a PNG file: indexed in 8-bit modes (pixel values
// are the video memory bytes, PLTE the DAC colours widened from six bits), RGB
// in direct-colour modes.
#pragma once

// 0 on success; -1 when the file cannot be written (nothing is left behind).
int WriteDisplayPng(const char* path);
