/* "SMS 4BPP": 32-byte tiles, 4 bytes a row, one bitplane a byte: bytes 4r
   to 4r + 3 hold planes 0 to 3 of row r. */
#define TILE_BYTES 32
#include "tile_grid.h"

static void DecodeRow(const unsigned char* tile, int r, unsigned char* out)
{
    const int planes[4] = {4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3};
    DecodePlanes(tile, planes, 4, out);
}

static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile)
{
    const int planes[4] = {4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3};
    EncodePlanes(pixels, planes, 4, tile);
}

static void Init(void)
{
    InitGrid("SMS 4BPP\n"
             "\n"
             "32 bytes a tile, 4 bytes a row:\n"
             "bytes 4r to 4r+3 hold planes 0\n"
             "to 3 of row r. Colours 0-15.\n"
             "\n"
             ", . - Fewer/more columns (1-16)\n"
             "Right - Quick help");
}

ExtensionExport export = {Init, GRID_FORMAT("SMS 4BPP", 4, 15)};
