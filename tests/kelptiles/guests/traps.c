/* "TRAPS": the shipped formats' grid of 8 x 8 tiles in GBA 4BPP's layout,
   with traps that kelptiles' tests spring: decoding a tile whose first
   byte is FAh runs an invalid instruction, storing a tile whose first two
   pixels are both colour 15 writes through a null pointer, and built with
   -DFAULT_IN_INIT its init runs an invalid instruction. */
#define TILE_BYTES 32
#include "formats/tile_grid.h"

static void DecodeRow(const unsigned char* tile, int r, unsigned char* out)
{
    if (r == 0 && tile[0] == 0xFA)
        __asm__ volatile("ud2");
    for (int j = 0; j < TILE_SIZE; j += 2) {
        unsigned char byte = tile[4 * r + j / 2];
        out[j] = byte & 15;
        out[j + 1] = byte >> 4;
    }
}

static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile)
{
    if (r == 0 && pixels[0] == 15 && pixels[1] == 15)
        *(volatile int*)0 = 1;
    for (int j = 0; j < TILE_SIZE; j += 2)
        tile[4 * r + j / 2] = (unsigned char)((pixels[j] & 15) | (pixels[j + 1] & 15) << 4);
}

static void Init(void)
{
#ifdef FAULT_IN_INIT
    __asm__ volatile("ud2");
#endif
    InitGrid("TRAPS\n\nGBA 4BPP with traps for the tests.");
}

ExtensionExport export = {Init, GRID_FORMAT("TRAPS", 4, 15)};
