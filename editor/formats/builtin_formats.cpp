// The five built-in formats: their draw, pick and store handlers (one
// template over the row codec), the geometry handlers they share, and the
// format table that holds them in slots 1-5.
//
// A page or a tile may reach past the end of the ROM (a ROM smaller than one
// page has no offset where a page fits). Bytes outside RomData then read as 0
// and are never written: such a tile goes through a zeroed copy.
#include <algorithm>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/page_decoders.h"
#include "editor/formats/row_codecs.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/image.h"

namespace {

using RowDecoder = void (*)(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);
using RowEncoder = void (*)(const uint8_t* tile, int32_t rows, uint8_t* dst);

constexpr int32_t MAX_TILE_HEIGHT = 16;
constexpr int32_t PAGE_HEIGHT = 160;  // pixel rows of the tile area
constexpr int32_t TILE_STEP = 8;      // tiles are 8 pixels apart across
// The largest tile: 8 bytes a row (8 planes or Mode 7) of 16 rows.
constexpr int32_t MAX_TILE_BYTES = 8 * MAX_TILE_HEIGHT;

// A built-in format's codecs, its page decoders and the bytes one row of a
// tile takes.
struct Codec {
    RowDecoder decode;
    PageFormat page;  // the page decoders of the vector path in use
    RowEncoder encode;
    int32_t rowBytes;
};

constexpr Codec CODEC_1BPP = {UnpackRows1, PAGE_1BPP, PackRows1, 1};
constexpr Codec CODEC_2BPP = {UnpackRows2, PAGE_2BPP, PackRows2, 2};
constexpr Codec CODEC_4BPP = {UnpackRows4, PAGE_4BPP, PackRows4, 4};
constexpr Codec CODEC_8BPP = {UnpackRows8, PAGE_8BPP, PackRows8, 8};
constexpr Codec CODEC_MODE7 = {CopyRowsMode7, PAGE_MODE7, PackRowsMode7, 8};

// True when the `count` bytes from ROM offset `start` lie inside RomData.
bool InsideRom(int64_t start, int64_t count)
{
    return start >= 0 && start + count <= RomSize;
}

// Copies what lies inside RomData of the `count` bytes from ROM offset
// `start` into `copy`, zeroes the rest.
void CopyFromRom(int64_t start, int32_t count, uint8_t* copy)
{
    std::memset(copy, 0, static_cast<size_t>(count));
    int64_t first = std::max<int64_t>(start, 0);
    int64_t end = std::min<int64_t>(start + count, RomSize);
    if (first < end)
        std::memcpy(copy + (first - start), RomData + first, static_cast<size_t>(end - first));
}

// Writes back the bytes of `copy` that lie inside RomData.
void CopyIntoRom(int64_t start, int32_t count, const uint8_t* copy)
{
    int64_t first = std::max<int64_t>(start, 0);
    int64_t end = std::min<int64_t>(start + count, RomSize);
    if (first < end)
        std::memcpy(RomData + first, copy + (first - start), static_cast<size_t>(end - first));
}

// Decodes the tile at ROM offset `start` to (x, y) of `canvas`.
template <const Codec& CODEC>
void DecodeTile(int64_t start, int32_t x, int32_t y, uint8_t* canvas)
{
    const int32_t size = CODEC.rowBytes * TileHeight;
    if (InsideRom(start, size)) {
        CODEC.decode(x, y, TileHeight, RomData + start, canvas);
        return;
    }
    uint8_t copy[MAX_TILE_BYTES];
    CopyFromRom(start, size, copy);
    CODEC.decode(x, y, TileHeight, copy, canvas);
}

// The ROM offset of the selected tile.
int64_t SelectedTileStart()
{
    const int64_t index = static_cast<int64_t>(SelectedRow) * TileColumns + SelectedColumn;
    return RomOffset + index * FormatTable[CurrentFormat].tileBytes();
}

// One page from RomOffset into Screen: TileColumns tiles across at 8-pixel
// steps, TileRows rows at TileHeight steps, tiles back to back in the ROM.
// Tiles that would leave the screen are not drawn.
template <const Codec& CODEC>
void DrawPage()
{
    uint8_t* canvas = Screen->pixels;
    const int32_t height = TileHeight;
    const int32_t size = CODEC.rowBytes * height;
    const int32_t columns = std::clamp(TileColumns, 0, CANVAS_STRIDE / TILE_STEP);
    const int32_t rows = std::clamp(TileRows, 0, CANVAS_HEIGHT / height);
    const int64_t pageSize = static_cast<int64_t>(size) * columns * rows;
    if (!InsideRom(RomOffset, pageSize)) {
        int64_t t = RomOffset;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column, t += size)
                DecodeTile<CODEC>(t, column * TILE_STEP, row * height, canvas);
        return;
    }
    // The whole page inside the ROM, as the view keeps it: no tile needs a
    // check of its own, and the vector path in use may take it.
    const TilePage page = {RomData + RomOffset, size, size * columns, height, columns, rows, canvas};
    CurrentPageDecoders()[CODEC.page](page);
}

// Selects the tile under screen point (x, y) and decodes it, through the
// cleared ScratchBuffer, into `tile`. A point outside the shown tiles
// deselects and leaves `tile` alone.
template <const Codec& CODEC>
void PickTile(int32_t x, int32_t y, uint8_t* tile)
{
    SelectedColumn = x >> 3;
    SelectedRow = y / TileHeight;
    if (SelectedColumn < 0 || SelectedRow < 0 || SelectedColumn >= TileColumns ||
        SelectedRow >= TileRows) {
        SelectedColumn = -1;
        SelectedRow = -1;
        return;
    }
    std::memset(ScratchBuffer, 0, SCRATCH_BUFFER_SIZE);
    DecodeTile<CODEC>(SelectedTileStart(), 0, 0, ScratchBuffer);
    for (int32_t r = 0; r < TileHeight; ++r)
        std::memcpy(tile + r * EDIT_TILE_STRIDE, ScratchBuffer + r * CANVAS_STRIDE,
                    static_cast<size_t>(TileWidth));
}

// Encodes `tile` into the selected tile's bytes; nothing while no tile is
// selected.
template <const Codec& CODEC>
void StoreTile(const uint8_t* tile)
{
    if (SelectedColumn < 0 || SelectedRow < 0)
        return;
    const int64_t start = SelectedTileStart();
    const int32_t size = CODEC.rowBytes * TileHeight;
    if (InsideRom(start, size)) {
        CODEC.encode(tile, TileHeight, RomData + start);
        return;
    }
    uint8_t copy[MAX_TILE_BYTES];
    CODEC.encode(tile, TileHeight, copy);
    CopyIntoRom(start, size, copy);
}

int32_t GetTileWidth() { return TileWidth; }
int32_t GetTileHeight() { return TileHeight; }
int32_t GetTileColumns() { return TileColumns; }
int32_t GetTileRows() { return TileRows; }

int32_t TileBytes() { return TileHeight * FormatTable[CurrentFormat].bitsPerPixel; }
int32_t LineBytes() { return TileBytes() * TileColumns; }
int32_t PageBytes() { return LineBytes() * TileRows; }

// The width is fixed at 8: tiles are always 8 pixels apart.
void SetTileWidth(int32_t) {}

void SetTileHeight(int32_t height)
{
    TileHeight = std::clamp(height, 1, MAX_TILE_HEIGHT);
    TileRows = PAGE_HEIGHT / TileHeight;
}

void SetTileColumns(int32_t columns)
{
    TileColumns = std::clamp(columns, 1, 16);
}

void SetTileRows(int32_t rows)
{
    TileRows = rows;
}

// A built-in record: the shared slots, and the six that differ.
template <const Codec& CODEC>
constexpr TileFormat BuiltinFormat(int32_t bitsPerPixel, int32_t maxColor, const char* name)
{
    return TileFormat{
        .draw = DrawPage<CODEC>,
        .pick = PickTile<CODEC>,
        .store = StoreTile<CODEC>,
        .getWidth = GetTileWidth,
        .getHeight = GetTileHeight,
        .getColumns = GetTileColumns,
        .getRows = GetTileRows,
        .tileBytes = TileBytes,
        .lineBytes = LineBytes,
        .pageBytes = PageBytes,
        .setWidth = SetTileWidth,
        .setHeight = SetTileHeight,
        .setColumns = SetTileColumns,
        .setRows = SetTileRows,
        .bitsPerPixel = bitsPerPixel,
        .maxColor = maxColor,
        .name = name,
        .helpPages = BuiltinHelpPages,
        .getEditWidth = GetTileWidth,
        .getEditHeight = GetTileHeight,
        .keyCodes = {},
        .keyHandlers = {},
    };
}

}  // namespace

// Slots 0 and 6-9 stay empty until the extensions fill them.
constinit TileFormat FormatTable[FORMAT_SLOTS] = {
    {},
    BuiltinFormat<CODEC_1BPP>(1, 1, "1BPP"),
    BuiltinFormat<CODEC_2BPP>(2, 3, "2BPP"),
    BuiltinFormat<CODEC_4BPP>(4, 15, "4BPP"),
    BuiltinFormat<CODEC_8BPP>(8, 255, "8BPP"),
    BuiltinFormat<CODEC_MODE7>(8, 255, "MODE7"),
    {},
    {},
    {},
    {},
};
