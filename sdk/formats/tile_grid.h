/* tile_grid.h: the part that kelp's shipped extension formats share.

   Each format is one C file that defines TILE_BYTES (the bytes of one
   8 x 8 tile) and includes this header, then defines the two row codecs
   declared here and its own ExtensionExport record, which points at the
   handlers below. A format shows 20 rows of 1 to 16 columns of 8 x 8 tiles (its own
   column count: the keys , and . change it, and the height stays 8); pick
   and store work on one selected tile, which is framed in white while it is
   selected and let go when the page moves. */
#ifndef TILE_GRID_H
#define TILE_GRID_H

#include "kelpext.h"

enum {
    TILE_SIZE = 8,     /* pixels across and down */
    GRID_ROWS = 20,
    MAX_COLUMNS = 16,
    SCREEN_STRIDE = 320,
    EDIT_STRIDE = 16,  /* bytes a row of the tile kelp hands pick and store */
};

ExtensionImports import;

/* The 8 pixels of row r of the tile into out[0..7], and back. */
static void DecodeRow(const unsigned char* tile, int r, unsigned char* out);
static void EncodeRow(const unsigned char* pixels, int r, unsigned char* tile);

/* For bitplane formats: the byte at tile[offsets[k]] holds bit k of each of
   the row's pixels, pixel 0 in bit 7. */
static inline void DecodePlanes(const unsigned char* tile, const int* offsets, int planes, unsigned char* out)
{
    for (int j = 0; j < TILE_SIZE; j++) {
        int value = 0;
        for (int k = 0; k < planes; k++)
            value |= (tile[offsets[k]] >> (7 - j) & 1) << k;
        out[j] = (unsigned char)value;
    }
}

static inline void EncodePlanes(const unsigned char* pixels, const int* offsets, int planes, unsigned char* tile)
{
    for (int k = 0; k < planes; k++) {
        int byte = 0;
        for (int j = 0; j < TILE_SIZE; j++)
            byte |= (pixels[j] >> k & 1) << (7 - j);
        tile[offsets[k]] = (unsigned char)byte;
    }
}

static int columns = MAX_COLUMNS;
/* The selected tile, -1 when none, and the page it was picked on. */
static int selectedColumn = -1, selectedRow = -1;
static int selectedOffset, selectedColumns;

static int GetSize(void) { return TILE_SIZE; }
static int GetColumns(void) { return columns; }
static int GetRows(void) { return GRID_ROWS; }
static int TileBytes(void) { return TILE_BYTES; }
static int LineBytes(void) { return TILE_BYTES * columns; }
static int PageBytes(void) { return TILE_BYTES * columns * GRID_ROWS; }

/* Tiles are always 8 x 8: the size setters keep it, and the row count too. */
static void KeepSize(int size) { (void)size; }

static void SetColumns(int count)
{
    columns = count < 1 ? 1 : count > MAX_COLUMNS ? MAX_COLUMNS : count;
}

/* The tile shown at screen column `column`, row `row`. */
static unsigned char* ShownTile(int column, int row)
{
    return import.romData + *import.romOffset + (row * columns + column) * TILE_BYTES;
}

/* A selection belongs to the page it was made on. */
static int TileSelected(void)
{
    if (selectedColumn < 0)
        return 0;
    if (selectedOffset != *import.romOffset || selectedColumns != columns) {
        selectedColumn = selectedRow = -1;
        return 0;
    }
    return 1;
}

static void Draw(void)
{
    for (int row = 0; row < GRID_ROWS; row++) {
        for (int column = 0; column < columns; column++) {
            const unsigned char* tile = ShownTile(column, row);
            unsigned char* out = import.screenPixels + row * TILE_SIZE * SCREEN_STRIDE + column * TILE_SIZE;
            for (int r = 0; r < TILE_SIZE; r++)
                DecodeRow(tile, r, out + r * SCREEN_STRIDE);
        }
    }
    if (TileSelected()) {
        import.setColor(255, 255, 255);
        import.drawRect(selectedColumn * TILE_SIZE - 1, selectedRow * TILE_SIZE - 1, TILE_SIZE + 2, TILE_SIZE + 2);
    }
}

/* Selects the tile under (x, y) and decodes it; a point beside the shown
   tiles lets the selection go and leaves the tile alone. */
static void Pick(int x, int y, unsigned char* tile)
{
    int column = x >> 3, row = y / TILE_SIZE;
    if (x < 0 || y < 0 || column >= columns || row >= GRID_ROWS) {
        selectedColumn = selectedRow = -1;
        return;
    }
    selectedColumn = column;
    selectedRow = row;
    selectedOffset = *import.romOffset;
    selectedColumns = columns;
    for (int r = 0; r < TILE_SIZE; r++)
        DecodeRow(ShownTile(column, row), r, tile + r * EDIT_STRIDE);
}

static void Store(unsigned char* tile)
{
    if (!TileSelected())
        return;
    unsigned char* bytes = ShownTile(selectedColumn, selectedRow);
    for (int r = 0; r < TILE_SIZE; r++)
        EncodeRow(tile + r * EDIT_STRIDE, r, bytes);
}

/* The format's help page, then kelp's quick help (filled in by Init). */
static const char* helpPages[3];

static void InitGrid(const char* help)
{
    helpPages[0] = help;
    helpPages[1] = import.helpText;
    helpPages[2] = 0;
}

/* The record of a grid format: the handlers above with the format's name,
   bits per pixel and highest colour. */
#define GRID_FORMAT(NAME, BITS, MAX_COLOR)                                     \
    {                                                                          \
        .draw = Draw, .pick = Pick, .store = Store,                            \
        .getWidth = GetSize, .getHeight = GetSize,                             \
        .getColumns = GetColumns, .getRows = GetRows,                          \
        .tileBytes = TileBytes, .lineBytes = LineBytes, .pageBytes = PageBytes, \
        .setWidth = KeepSize, .setHeight = KeepSize,                           \
        .setColumns = SetColumns, .setRows = KeepSize,                         \
        .bitsPerPixel = (BITS), .maxColor = (MAX_COLOR),                       \
        .name = (NAME), .helpPages = helpPages,                                \
        .getEditWidth = GetSize, .getEditHeight = GetSize,                     \
    }

#endif
