// The TileFormat record as an extension carries it: 25 little-endian 32-bit
// words, 100 bytes, the same layout as the built-in formats' records. In the
// file every pointer word holds an image offset; once loaded, an address in
// the extension's image. The editor's own record (editor/formats/tile_format.h) holds
// host routine pointers instead; the extension loader maps this one onto it
// slot by slot. Implemented in tile_format_record.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t TILE_FORMAT_RECORD_SIZE = 100;
constexpr int TILE_FORMAT_SLOTS = 25;

// Word numbers of the record; the byte offset of a slot is 4 times its number.
enum TileFormatSlot : int {
    TILE_FORMAT_DRAW = 0,
    TILE_FORMAT_PICK = 1,
    TILE_FORMAT_STORE = 2,
    TILE_FORMAT_GET_WIDTH = 3,
    TILE_FORMAT_GET_HEIGHT = 4,
    TILE_FORMAT_GET_COLUMNS = 5,
    TILE_FORMAT_GET_ROWS = 6,
    TILE_FORMAT_TILE_BYTES = 7,
    TILE_FORMAT_LINE_BYTES = 8,
    TILE_FORMAT_PAGE_BYTES = 9,
    TILE_FORMAT_SET_WIDTH = 10,
    TILE_FORMAT_SET_HEIGHT = 11,
    TILE_FORMAT_SET_COLUMNS = 12,
    TILE_FORMAT_SET_ROWS = 13,
    TILE_FORMAT_BITS_PER_PIXEL = 14,
    TILE_FORMAT_MAX_COLOR = 15,
    TILE_FORMAT_NAME = 16,
    TILE_FORMAT_HELP_PAGES = 17,
    TILE_FORMAT_GET_EDIT_WIDTH = 18,
    TILE_FORMAT_GET_EDIT_HEIGHT = 19,
    TILE_FORMAT_KEY_CODES = 20,
    TILE_FORMAT_KEY_HANDLERS = 21,  // the first of four, slots 21-24
};

constexpr int TILE_FORMAT_KEYS = 4;

// Whether the word in `slot` is an address (a handler, the name or the help
// list) rather than a number or the four key-code bytes. A well-formed
// extension names each such word in its relocation list unless it is zero.
constexpr bool TileFormatSlotHoldsPointer(int slot)
{
    return slot >= 0 && slot < TILE_FORMAT_SLOTS && slot != TILE_FORMAT_BITS_PER_PIXEL &&
           slot != TILE_FORMAT_MAX_COLOR && slot != TILE_FORMAT_KEY_CODES;
}

// One record, field for field; addresses are 32-bit numbers, never host pointers.
struct ExtensionTileFormat {
    uint32_t draw;
    uint32_t pick;
    uint32_t store;
    uint32_t getWidth;
    uint32_t getHeight;
    uint32_t getColumns;
    uint32_t getRows;
    uint32_t tileBytes;
    uint32_t lineBytes;
    uint32_t pageBytes;
    uint32_t setWidth;
    uint32_t setHeight;
    uint32_t setColumns;
    uint32_t setRows;
    int32_t bitsPerPixel;
    int32_t maxColor;
    uint32_t name;
    uint32_t helpPages;
    uint32_t getEditWidth;
    uint32_t getEditHeight;
    uint8_t keyCodes[TILE_FORMAT_KEYS];  // byte k belongs to keyHandlers[k]
    uint32_t keyHandlers[TILE_FORMAT_KEYS];
};
static_assert(sizeof(ExtensionTileFormat) == TILE_FORMAT_RECORD_SIZE);
static_assert(offsetof(ExtensionTileFormat, bitsPerPixel) == 4 * TILE_FORMAT_BITS_PER_PIXEL);
static_assert(offsetof(ExtensionTileFormat, name) == 4 * TILE_FORMAT_NAME);
static_assert(offsetof(ExtensionTileFormat, keyCodes) == 4 * TILE_FORMAT_KEY_CODES);
static_assert(offsetof(ExtensionTileFormat, keyHandlers) == 4 * TILE_FORMAT_KEY_HANDLERS);

// Decodes the 100 bytes at `bytes`.
void ReadTileFormatRecord(const uint8_t* bytes, ExtensionTileFormat* format);
// Encodes `format` into the 100 bytes at `bytes`.
void WriteTileFormatRecord(const ExtensionTileFormat& format, uint8_t* bytes);
