// The extension file, shared by plinker (which writes it) and kelp (which
// loads it). All numbers are little-endian and nothing is padded:
//
//   offset 0                 ExtensionHeader, 32 bytes
//   offset 32                the image, imageSize bytes
//   offset 32 + imageSize    the relocation list, relocCount 32-bit image offsets
//
// Anything after the list is ignored. In the file every relocated word of the
// image holds an image offset; loading adds the image's address to each word
// that the list names. The export block (ExtensionExport) and the import block
// (ExtensionImports) lie inside the image. Implemented in extension_file.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "extformat/tile_format_record.h"

constexpr size_t EXTENSION_HEADER_SIZE = 32;
constexpr size_t EXTENSION_EXPORT_SIZE = 104;
constexpr size_t EXTENSION_IMPORTS_SIZE = 96;
constexpr size_t EXTENSION_RELOCATION_SIZE = 4;

// All 16 bytes are compared, the terminating zero included.
constexpr size_t EXTENSION_MAGIC_SIZE = 16;
constexpr char EXTENSION_MAGIC[EXTENSION_MAGIC_SIZE] = "KELP-Extension!";
static_assert(sizeof("KELP-Extension!") == EXTENSION_MAGIC_SIZE);

struct ExtensionHeader {
    char magic[EXTENSION_MAGIC_SIZE];
    uint32_t exportOffset;  // image offset of the ExtensionExport block
    uint32_t importOffset;  // image offset of the ExtensionImports block
    uint32_t relocCount;    // entries in the relocation list
    uint32_t imageSize;     // bytes in the image
};
static_assert(sizeof(ExtensionHeader) == EXTENSION_HEADER_SIZE);

// What the host calls: `init` once after loading, then the format's handlers.
struct ExtensionExport {
    uint32_t init;  // start function: no arguments, no result
    ExtensionTileFormat format;
};
static_assert(sizeof(ExtensionExport) == EXTENSION_EXPORT_SIZE);
static_assert(offsetof(ExtensionExport, format) == 4);

// Byte offset of the TileFormat record inside the export block.
constexpr size_t EXTENSION_EXPORT_FORMAT_OFFSET = 4;

// What the host gives: 24 slots that the loader fills after relocation. Slots
// 5-8 are never written by the loader; they keep what the file holds (an
// extension that points `helpPages` at slot 4 relies on slot 5 staying zero).
struct ExtensionImports {
    uint32_t romData;        // 0: first byte of the ROM image in memory
    uint32_t screenPixels;   // 1: Screen's 320 x 200 pixels, one index a byte
    uint32_t scratchBuffer;  // 2: 64000 bytes
    uint32_t romOffset;      // 3: address of the editor's RomOffset
    uint32_t helpText;       // 4: the editor's quick-help text
    uint32_t reserved5;      // 5-8: left as the file has them
    uint32_t reserved6;
    uint32_t reserved7;
    uint32_t reserved8;
    uint32_t alloc;      // 9: alloc(size) -> pointer
    uint32_t resize;     // 10: resize(pointer, size) -> pointer
    uint32_t release;    // 11: release(pointer)
    uint32_t memcpy;     // 12: memcpy(destination, source, count) -> destination
    uint32_t memset;     // 13: memset(destination, byte, count) -> destination
    uint32_t strcpy;     // 14: strcpy(destination, source) -> destination
    uint32_t strcmp;     // 15: strcmp(a, b) -> negative, 0 or positive
    uint32_t sprintf;    // 16: sprintf(buffer, format, ...) -> characters stored
    uint32_t drawText;   // 17: drawText(text, x, y)
    uint32_t printText;  // 18: printText(format, x, y, ...)
    uint32_t putPixel;   // 19: putPixel(x, y)
    uint32_t drawLine;   // 20: drawLine(x1, y1, x2, y2)
    uint32_t drawRect;   // 21: drawRect(x, y, width, height)
    uint32_t fillRect;   // 22: fillRect(x, y, width, height)
    uint32_t setColor;   // 23: setColor(red, green, blue) -> colour index
};
static_assert(sizeof(ExtensionImports) == EXTENSION_IMPORTS_SIZE);

// Slot numbers of the import block; the byte offset of a slot is 4 times its number.
enum ExtensionImportSlot : int {
    IMPORT_ROM_DATA = 0,
    IMPORT_SCREEN_PIXELS = 1,
    IMPORT_SCRATCH_BUFFER = 2,
    IMPORT_ROM_OFFSET = 3,
    IMPORT_HELP_TEXT = 4,
    IMPORT_FIRST_RESERVED = 5,
    IMPORT_LAST_RESERVED = 8,
    IMPORT_ALLOC = 9,
    IMPORT_RESIZE = 10,
    IMPORT_RELEASE = 11,
    IMPORT_MEMCPY = 12,
    IMPORT_MEMSET = 13,
    IMPORT_STRCPY = 14,
    IMPORT_STRCMP = 15,
    IMPORT_SPRINTF = 16,
    IMPORT_DRAW_TEXT = 17,
    IMPORT_PRINT_TEXT = 18,
    IMPORT_PUT_PIXEL = 19,
    IMPORT_DRAW_LINE = 20,
    IMPORT_DRAW_RECT = 21,
    IMPORT_FILL_RECT = 22,
    IMPORT_SET_COLOR = 23,
    IMPORT_SLOTS = 24,
};

// Each block is decoded from and encoded into its exact byte layout.
void ReadExtensionHeader(const uint8_t* bytes, ExtensionHeader* header);
void WriteExtensionHeader(const ExtensionHeader& header, uint8_t* bytes);
void ReadExtensionExport(const uint8_t* bytes, ExtensionExport* block);
void WriteExtensionExport(const ExtensionExport& block, uint8_t* bytes);
void ReadExtensionImports(const uint8_t* bytes, ExtensionImports* block);
void WriteExtensionImports(const ExtensionImports& block, uint8_t* bytes);

// A header with the magic and the four numbers.
ExtensionHeader MakeExtensionHeader(uint32_t exportOffset, uint32_t importOffset,
                                    uint32_t relocCount, uint32_t imageSize);
bool ExtensionMagicMatches(const ExtensionHeader& header);

// Whether a file is one that can be loaded safely. The loader does not need
// every invariant of a well-formed file (a pointer field missing from the
// relocation list only breaks the extension itself), but it must not read
// outside the file or the image.
enum ExtensionFileCheck {
    EXTENSION_FILE_OK,
    EXTENSION_FILE_BAD_MAGIC,   // the first 16 bytes are not the magic
    EXTENSION_FILE_TRUNCATED,   // shorter than the header, image and list announce
    EXTENSION_FILE_BAD_OFFSET,  // a block or a relocated word lies outside the image
};

// Checks the magic, that `fileSize` bytes hold the image and the list, and
// that both blocks fit in the image. The relocation entries are checked one
// by one with RelocationFitsImage.
ExtensionFileCheck CheckExtensionHeader(const ExtensionHeader& header, uint64_t fileSize);
// Whether the 32-bit word at image offset `offset` lies inside the image.
bool RelocationFitsImage(uint32_t offset, uint32_t imageSize);
// The whole check over a file held in memory.
ExtensionFileCheck CheckExtensionFile(const uint8_t* file, size_t size);
