// Tile formats: how a stretch of ROM bytes becomes tiles of pixels and back.
// The editor never decodes a tile itself; it calls the current format's
// handlers. FormatTable has ten slots so that the digit keys choose them
// directly: 1-5 hold the built-in formats, 6-9 and 0 the extensions.
//
// This is the host's record: the fields of the extension file's 25-word
// record in the same order, but holding host routine pointers; the extension
// loader maps the file's record onto it.
// The table and the built-in formats are defined in editor/formats/builtin_formats.cpp,
// their help in editor/formats/quick_help.cpp, the reach of one tile by its
// offset in editor/formats/tile_at_offset.cpp, a format found by its name in
// editor/formats/format_names.cpp.
#pragma once
#include <algorithm>
#include <cstdint>

#include "editor/editor_state.h"

constexpr int FORMAT_SLOTS = 10;
constexpr int FORMAT_KEYS = 4;

struct TileFormat {
    // A non-null draw is what marks a slot as present.
    void (*draw)();  // one page of tiles from RomOffset into Screen's pixels
    // Selects the tile under screen point (x, y) and decodes it into `tile`
    // (256 bytes, 16 a row).
    void (*pick)(int32_t x, int32_t y, uint8_t* tile);
    // Encodes `tile` into the selected tile's bytes of RomData.
    void (*store)(const uint8_t* tile);
    int32_t (*getWidth)();
    int32_t (*getHeight)();
    int32_t (*getColumns)();
    int32_t (*getRows)();
    int32_t (*tileBytes)();
    int32_t (*lineBytes)();  // one row of tiles on screen
    int32_t (*pageBytes)();  // one screen of tiles
    void (*setWidth)(int32_t width);
    void (*setHeight)(int32_t height);
    void (*setColumns)(int32_t columns);
    void (*setRows)(int32_t rows);
    int32_t bitsPerPixel;
    int32_t maxColor;  // highest colour index the format can hold
    const char* name;
    const char* const* helpPages;  // null-terminated list, or null
    int32_t (*getEditWidth)();     // edit grid size in cells
    int32_t (*getEditHeight)();
    // Up to four keys of the format's own: keyHandlers[i] (null: none) runs
    // once a press of key code keyCodes[i] is released.
    uint8_t keyCodes[FORMAT_KEYS];
    void (*keyHandlers[FORMAT_KEYS])();
};

extern TileFormat FormatTable[FORMAT_SLOTS];

// The format in use.
inline const TileFormat& CurrentTileFormat()
{
    return FormatTable[CurrentFormat];
}

// The built-in formats' help: the Quick Help text, then null.
extern const char* const BuiltinHelpPages[2];

// Whether FormatTable slot `slot` is one of the built-in formats' (1-5).
constexpr bool IsBuiltinSlot(int slot)
{
    return slot >= 1 && slot <= 5;
}

// The slots in the order of the digit keys on the keyboard: 1 to 9, then 0.
constexpr int FORMAT_KEY_ORDER[FORMAT_SLOTS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

// Whether two format names are the same name, in any case.
bool SameFormatName(const char* a, const char* b);

// The first slot, in key order, whose format is present and has the name
// `name` in any case; -1 when none has.
int FormatSlotNamed(const char* name);

// The largest tile a format may say it takes, in bytes: 16 x 16 pixels of
// 32 bits, far more than any format holds.
constexpr int32_t MOST_TILE_BYTES = 16 * 16 * 4;

// A format's geometry as the editor computes with it: what its getters say,
// kept to the ranges the view gives them (tiles 1-16 pixels each way, 1-16
// columns, 1 to MOST_TILE_BYTES bytes a tile) before any arithmetic, for an
// extension may answer anything (INT_MIN, INT_MAX).
inline int32_t ShownTileWidth(const TileFormat& format) { return std::clamp(format.getWidth(), 1, 16); }
inline int32_t ShownTileHeight(const TileFormat& format) { return std::clamp(format.getHeight(), 1, 16); }
inline int32_t ShownColumns(const TileFormat& format) { return std::clamp(format.getColumns(), 1, 16); }
inline int32_t ShownTileBytes(const TileFormat& format) { return std::clamp(format.tileBytes(), 1, MOST_TILE_BYTES); }

// Every format's pick and store work on the page shown from RomOffset: the
// tile at `offset` is reached by showing the page from it (RomOffset =
// `offset`, left so) and picking or storing its top-left tile. A built-in
// format's store takes that tile from SelectedColumn and SelectedRow (both
// left at 0); an extension keeps its own selection, which only its pick
// makes, so its store is preceded by a pick of that tile into a scratch
// tile. PickTileAt clears `tile` (256 bytes) first.
void PickTileAt(int slot, int32_t offset, uint8_t* tile);
void StoreTileAt(int slot, int32_t offset, const uint8_t* tile);
