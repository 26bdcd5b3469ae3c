/* A three-bitplane tile format: planes 0 and 1 interleaved by row as in the
   2BPP format, then plane 2 one byte a row. A tile of H rows takes 3H bytes. */
#include "kelpext.h"

/* Draws and picks three-bit tiles from the ROM through the callbacks listed in export. Draw and
   Pick both start at romData plus *romOffset and decode with DecodeTile, one straight to the
   screen, the other by way of the scratch buffer. The setters and size callbacks share the static
   height, columns and rows, so a new size takes effect at the next call. The import block must be
   filled before Init, Draw or Pick runs. */
ExtensionImports import;

static int height = 8;
static int columns = 16;
static int rows = 20;
static int showGrid;
static unsigned char gridColor;

static int GetWidth(void) { return 8; }
static int GetHeight(void) { return height; }
static int GetColumns(void) { return columns; }
static int GetRows(void) { return rows; }
static int TileBytes(void) { return 3 * height; }
static int LineBytes(void) { return TileBytes() * columns; }
static int PageBytes(void) { return LineBytes() * rows; }

/* Rows follow from the height to stay within 160 lines: height 12 gives 13 rows. The lower bound
   of 1 also keeps this division and the one in Pick from dividing by zero. */
static void SetHeight(int h) { height = h < 1 ? 1 : h > 16 ? 16 : h; rows = 160 / height; }
static void SetColumns(int c) { columns = c < 1 ? 1 : c > 16 ? 16 : c; }

/* Decodes one tile into an 8-bit canvas whose rows are 320 bytes apart. */
static void DecodeTile(const unsigned char* tile, unsigned char* canvas)
{
    for (int r = 0; r < height; r++) {
        /* At height 8, row 3 reads bytes 6, 7 and 19. */
        unsigned char p0 = tile[2 * r], p1 = tile[2 * r + 1], p2 = tile[2 * height + r];
        for (int j = 0; j < 8; j++) {
            int bit = 7 - j;
            /* The leftmost pixel is the top bit: p0 = 0x80, p1 = 0, p2 = 0x80 gives it colour 5. */
            canvas[r * 320 + j] = (unsigned char)(((p2 >> bit) & 1) << 2 | ((p1 >> bit) & 1) << 1 | ((p0 >> bit) & 1));
        }
    }
}

static void Draw(void)
{
    const unsigned char* tile = import.romData + *import.romOffset;
    for (int y = 0; y < rows * height; y += height) {
        for (int x = 0; x < columns * 8; x += 8) {
            DecodeTile(tile, import.screenPixels + y * 320 + x);
            tile += TileBytes();
        }
    }
    if (showGrid) {
        import.setColor(gridColor, gridColor, 255);
        /* The <= adds the closing line at the right edge. */
        for (int x = 0; x <= columns * 8; x += 8)
            import.drawLine(x, 0, x, rows * height);
    }
}

static void Pick(int x, int y, unsigned char* tile)
{
    int column = x >> 3, row = y / height;
    if (column >= columns || row >= rows)
        return;
    import.memset(import.scratchBuffer, 0, 64000);
    /* At height 8 with 16 columns, x = 20, y = 17 is tile 2 * 16 + 2 = 34, at byte 816. The
       scratch buffer bridges the 320-byte rows written here and the 16-byte rows of the caller's
       tile. */
    DecodeTile(import.romData + *import.romOffset + (row * columns + column) * TileBytes(), import.scratchBuffer);
    for (int r = 0; r < height; r++)
        import.memcpy(tile + 16 * r, import.scratchBuffer + 320 * r, 8);
}

static void ToggleGrid(void)
{
    showGrid = !showGrid;
    /* Wraps at 256, so 240 is followed by 24. */
    gridColor += 40;
}

static void Init(void)
{
    import.printText("%s loaded", 0, 190, export.format.name);
}

/* Members not named here are zero, among them store, setWidth and setRows. */
ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .pick = Pick,
        .getWidth = GetWidth,
        .getHeight = GetHeight,
        .getColumns = GetColumns,
        .getRows = GetRows,
        .tileBytes = TileBytes,
        .lineBytes = LineBytes,
        .pageBytes = PageBytes,
        .setHeight = SetHeight,
        .setColumns = SetColumns,
        .bitsPerPixel = 3,
        .maxColor = 7,
        .name = "3BPP",
        .helpPages = &import.helpText,
        .getEditWidth = GetWidth,
        .getEditHeight = GetHeight,
        .keyCodes = {0x22},
        .keyHandlers = {ToggleGrid},
    },
};
