/* The built-in "4BPP" format written as an extension: SNES 4-bitplane
   tiles of 1 to 16 rows (planes 0 and 1 of row r in bytes 2r and 2r + 1,
   planes 2 and 3 at 2H + 2r and 2H + 2r + 1), decoded a row at a time
   through a table that spreads a plane byte over 8 pixels, as the host's
   decoder does. The benchmark draws it beside the built-in one, and beside
   itself compiled for the host. */
#include "kelpext.h"

ExtensionImports import;

static int height = 8, columns = 16, rows = 20;
static int selectedColumn = -1, selectedRow = -1;
/* SPREAD[b][h]: pixels 4h to 4h + 3 of plane byte b, one bit a byte. */
static unsigned int spread[256][2];

static int GetWidth(void) { return 8; }
static int GetHeight(void) { return height; }
static int GetColumns(void) { return columns; }
static int GetRows(void) { return rows; }
static int TileBytes(void) { return 4 * height; }
static int LineBytes(void) { return TileBytes() * columns; }
static int PageBytes(void) { return LineBytes() * rows; }
static void SetHeight(int h) { height = h < 1 ? 1 : h > 16 ? 16 : h; rows = 160 / height; }
static void SetColumns(int c) { columns = c < 1 ? 1 : c > 16 ? 16 : c; }

static void DecodeTile(const unsigned char* tile, unsigned char* out, int stride)
{
    const unsigned char* upper = tile + 2 * height;
    for (int r = 0; r < height; r++, out += stride) {
        const unsigned int* p0 = spread[tile[2 * r]];
        const unsigned int* p1 = spread[tile[2 * r + 1]];
        const unsigned int* p2 = spread[upper[2 * r]];
        const unsigned int* p3 = spread[upper[2 * r + 1]];
        ((unsigned int*)out)[0] = p0[0] | p1[0] << 1 | p2[0] << 2 | p3[0] << 3;
        ((unsigned int*)out)[1] = p0[1] | p1[1] << 1 | p2[1] << 2 | p3[1] << 3;
    }
}

static void Draw(void)
{
    const unsigned char* tile = import.romData + *import.romOffset;
    const int size = TileBytes();
    for (int y = 0; y < rows * height; y += height)
        for (int x = 0; x < columns * 8; x += 8, tile += size)
            DecodeTile(tile, import.screenPixels + y * 320 + x, 320);
}

static void Pick(int x, int y, unsigned char* tile)
{
    selectedColumn = x >> 3;
    selectedRow = y / height;
    if (x < 0 || selectedColumn >= columns || selectedRow >= rows) {
        selectedColumn = selectedRow = -1;
        return;
    }
    DecodeTile(import.romData + *import.romOffset + (selectedRow * columns + selectedColumn) * TileBytes(), tile, 16);
}

static void Store(unsigned char* tile)
{
    if (selectedColumn < 0)
        return;
    unsigned char* bytes = import.romData + *import.romOffset + (selectedRow * columns + selectedColumn) * TileBytes();
    for (int r = 0; r < height; r++) {
        unsigned char planes[4] = {0, 0, 0, 0};
        for (int j = 0; j < 8; j++)
            for (int k = 0; k < 4; k++)
                planes[k] |= (tile[16 * r + j] >> k & 1) << (7 - j);
        bytes[2 * r] = planes[0];
        bytes[2 * r + 1] = planes[1];
        bytes[2 * height + 2 * r] = planes[2];
        bytes[2 * height + 2 * r + 1] = planes[3];
    }
}

/* For the benchmark: an empty handler, the round trip of a call alone, and
   a hundred pages drawn in one call, the guest's own time. */
static void Nothing(void) {}
static void HundredPages(void)
{
    for (int i = 0; i < 100; i++)
        Draw();
}

static void Init(void)
{
    for (int b = 0; b < 256; b++)
        for (int h = 0; h < 2; h++)
            for (int j = 0; j < 4; j++)
                spread[b][h] |= (unsigned int)(b >> (7 - (4 * h + j)) & 1) << (8 * j);
}

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .pick = Pick,
        .store = Store,
        .getWidth = GetWidth,
        .getHeight = GetHeight,
        .getColumns = GetColumns,
        .getRows = GetRows,
        .tileBytes = TileBytes,
        .lineBytes = LineBytes,
        .pageBytes = PageBytes,
        .setHeight = SetHeight,
        .setColumns = SetColumns,
        .bitsPerPixel = 4,
        .maxColor = 15,
        .name = "SNES 4BPP",
        .helpPages = &import.helpText,
        .getEditWidth = GetWidth,
        .getEditHeight = GetHeight,
        .keyCodes = {0x22, 0x23},
        .keyHandlers = {Nothing, HundredPages},
    },
};
