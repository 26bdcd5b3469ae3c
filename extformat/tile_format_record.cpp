/*
 * Converts a tile format record between its stored bytes and the struct by slot number, so the
 * host's byte order and the struct's layout in memory don't matter. The reader and the writer
 * mirror each other, so a slot changed in one must change in the other. Neither checks a length or
 * interprets an address; the caller must supply the full 100 bytes.
 */
#include "extformat/tile_format_record.h"

#include "extformat/little_endian.h"

void ReadTileFormatRecord(const uint8_t* bytes, ExtensionTileFormat* format)
{
    // Slot 17, for example, is read from bytes 68 to 71; `bytes` needs no alignment.
    auto word = [bytes](int slot) { return ReadLittle32(bytes + 4 * slot); };
    format->draw = word(TILE_FORMAT_DRAW);
    format->pick = word(TILE_FORMAT_PICK);
    format->store = word(TILE_FORMAT_STORE);
    format->getWidth = word(TILE_FORMAT_GET_WIDTH);
    format->getHeight = word(TILE_FORMAT_GET_HEIGHT);
    format->getColumns = word(TILE_FORMAT_GET_COLUMNS);
    format->getRows = word(TILE_FORMAT_GET_ROWS);
    format->tileBytes = word(TILE_FORMAT_TILE_BYTES);
    format->lineBytes = word(TILE_FORMAT_LINE_BYTES);
    format->pageBytes = word(TILE_FORMAT_PAGE_BYTES);
    format->setWidth = word(TILE_FORMAT_SET_WIDTH);
    format->setHeight = word(TILE_FORMAT_SET_HEIGHT);
    format->setColumns = word(TILE_FORMAT_SET_COLUMNS);
    format->setRows = word(TILE_FORMAT_SET_ROWS);
    // The cast keeps the bit pattern, so a stored FFFFFFFFh becomes -1.
    format->bitsPerPixel = static_cast<int32_t>(word(TILE_FORMAT_BITS_PER_PIXEL));
    format->maxColor = static_cast<int32_t>(word(TILE_FORMAT_MAX_COLOR));
    format->name = word(TILE_FORMAT_NAME);
    format->helpPages = word(TILE_FORMAT_HELP_PAGES);
    format->getEditWidth = word(TILE_FORMAT_GET_EDIT_WIDTH);
    format->getEditHeight = word(TILE_FORMAT_GET_EDIT_HEIGHT);
    for (int key = 0; key < TILE_FORMAT_KEYS; key++) {
        // The four codes share slot 20, one byte each: key 2 has its code at byte 82 and its
        // handler in slot 23, at byte 92.
        format->keyCodes[key] = bytes[4 * TILE_FORMAT_KEY_CODES + key];
        format->keyHandlers[key] = word(TILE_FORMAT_KEY_HANDLERS + key);
    }
}

// Every one of the 100 bytes is written, so the buffer needs no clearing first.
void WriteTileFormatRecord(const ExtensionTileFormat& format, uint8_t* bytes)
{
    auto word = [bytes](int slot, uint32_t value) { WriteLittle32(bytes + 4 * slot, value); };
    word(TILE_FORMAT_DRAW, format.draw);
    word(TILE_FORMAT_PICK, format.pick);
    word(TILE_FORMAT_STORE, format.store);
    word(TILE_FORMAT_GET_WIDTH, format.getWidth);
    word(TILE_FORMAT_GET_HEIGHT, format.getHeight);
    word(TILE_FORMAT_GET_COLUMNS, format.getColumns);
    word(TILE_FORMAT_GET_ROWS, format.getRows);
    word(TILE_FORMAT_TILE_BYTES, format.tileBytes);
    word(TILE_FORMAT_LINE_BYTES, format.lineBytes);
    word(TILE_FORMAT_PAGE_BYTES, format.pageBytes);
    word(TILE_FORMAT_SET_WIDTH, format.setWidth);
    word(TILE_FORMAT_SET_HEIGHT, format.setHeight);
    word(TILE_FORMAT_SET_COLUMNS, format.setColumns);
    word(TILE_FORMAT_SET_ROWS, format.setRows);
    word(TILE_FORMAT_BITS_PER_PIXEL, static_cast<uint32_t>(format.bitsPerPixel));
    word(TILE_FORMAT_MAX_COLOR, static_cast<uint32_t>(format.maxColor));
    word(TILE_FORMAT_NAME, format.name);
    word(TILE_FORMAT_HELP_PAGES, format.helpPages);
    word(TILE_FORMAT_GET_EDIT_WIDTH, format.getEditWidth);
    word(TILE_FORMAT_GET_EDIT_HEIGHT, format.getEditHeight);
    for (int key = 0; key < TILE_FORMAT_KEYS; key++) {
        // Stored bytewise, since a word write here would overwrite the neighbouring codes.
        bytes[4 * TILE_FORMAT_KEY_CODES + key] = format.keyCodes[key];
        word(TILE_FORMAT_KEY_HANDLERS + key, format.keyHandlers[key]);
    }
}
