/* "GBA 4BPP": 32-byte tiles, 4 bytes a row, two pixels a byte, the left
   pixel in the low nibble. */
#define TILE_BYTES 32
#include "tile_grid.h"

static void DecodeRow(const unsigned char* tile, int r, unsigned char* out)
{
    for (int j = 0; j < TILE_SIZE; j += 2) {
        unsigned char byte = tile[4 * r + j / 2];
        out[j] = byte & 15;
        out[j + 1] = byte >> 4;
    }
}

static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile)
{
    for (int j = 0; j < TILE_SIZE; j += 2)
        tile[4 * r + j / 2] = (unsigned char)((pixels[j] & 15) | (pixels[j + 1] & 15) << 4);
}

static void Init(void)
{
    InitGrid("GBA 4BPP\n"
             "\n"
             "32 bytes a tile, 4 bytes a row,\n"
             "two pixels a byte: the left one\n"
             "in the low nibble. Colours 0-15.\n"
             "\n"
             ", . - Fewer/more columns (1-16)\n"
             "Right - Quick help");
}

ExtensionExport export = {Init, GRID_FORMAT("GBA 4BPP", 4, 15)};
