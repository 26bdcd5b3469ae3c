/* "SNES 3BPP": 24-byte tiles, planes 0 and 1 of row r in bytes 2r and
   2r + 1 (as in 2BPP), plane 2 in byte 16 + r. */
#define TILE_BYTES 24
#include "tile_grid.h"

static void DecodeRow(const unsigned char* tile, int r, unsigned char* out)
{
    const int planes[3] = {2 * r, 2 * r + 1, 16 + r};
    DecodePlanes(tile, planes, 3, out);
}

static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile)
{
    const int planes[3] = {2 * r, 2 * r + 1, 16 + r};
    EncodePlanes(pixels, planes, 3, tile);
}

static void Init(void)
{
    InitGrid("SNES 3BPP\n"
             "\n"
             "24 bytes a tile. Bytes 0-15 hold\n"
             "planes 0 and 1 of each row in\n"
             "turn (as 2BPP), bytes 16-23\n"
             "plane 2: colours 0-7.\n"
             "\n"
             ", . - Fewer/more columns (1-16)\n"
             "Right - Quick help");
}

ExtensionExport export = {Init, GRID_FORMAT("SNES 3BPP", 3, 7)};
