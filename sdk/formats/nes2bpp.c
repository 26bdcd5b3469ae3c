/* "NES 2BPP": 16-byte tiles, plane 0 of row r in byte r, plane 1 in byte 8 + r. */
#define TILE_BYTES 16
#include "tile_grid.h"

static void DecodeRow(const unsigned char* tile, int r, unsigned char* out)
{
    const int planes[2] = {r, 8 + r};
    DecodePlanes(tile, planes, 2, out);
}

static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile)
{
    const int planes[2] = {r, 8 + r};
    EncodePlanes(pixels, planes, 2, tile);
}

static void Init(void)
{
    InitGrid("NES 2BPP\n"
             "\n"
             "16 bytes a tile. Bytes 0-7 hold\n"
             "plane 0 of rows 0-7, bytes 8-15\n"
             "plane 1: colours 0-3.\n"
             "\n"
             ", . - Fewer/more columns (1-16)\n"
             "Right - Quick help");
}

ExtensionExport export = {Init, GRID_FORMAT("NES 2BPP", 2, 3)};
