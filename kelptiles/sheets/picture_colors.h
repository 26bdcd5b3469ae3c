// An imported picture's rows as colour indexes, by the rule the editor
// shares (editor/editing/picture_indexes.h), with kelptiles' words for a
// pixel whose colour the palette does not hold.
//
// Implemented in kelptiles/sheets/picture_colors.cpp.
#pragma once
#include <cstdint>

#include "editor/editing/picture_indexes.h"

// Row `y` of the picture as colour indexes, one a pixel, into `indexes`.
// 0, or TILES_FAILED after naming the first pixel of the row whose colour
// the palette does not hold.
int RowIndexes(const char* path, const PngLayout& layout, const PictureColors& colors, const uint8_t* row,
               int64_t y, uint8_t* indexes);
