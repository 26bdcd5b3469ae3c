/*
 * Converts an extension file's header, export block and import block between bytes and structs,
 * and decides whether such a file is well formed. The file holds the header, the image and the
 * relocation list, in that order. The readers and writers check no lengths, so their caller must
 * know the bytes are there. CheckExtensionFile keeps to that: it tests the size before reading the
 * header, and CheckExtensionHeader before walking the list.
 */
#include "extformat/extension_file.h"

#include <cstring>

#include "extformat/little_endian.h"

namespace {

// The import block's fields in slot order, so both directions walk one table.
constexpr uint32_t ExtensionImports::*IMPORT_FIELDS[IMPORT_SLOTS] = {
    &ExtensionImports::romData,   &ExtensionImports::screenPixels,
    &ExtensionImports::scratchBuffer, &ExtensionImports::romOffset,
    &ExtensionImports::helpText,  &ExtensionImports::reserved5,
    &ExtensionImports::reserved6, &ExtensionImports::reserved7,
    &ExtensionImports::reserved8, &ExtensionImports::alloc,
    &ExtensionImports::resize,    &ExtensionImports::release,
    &ExtensionImports::memcpy,    &ExtensionImports::memset,
    &ExtensionImports::strcpy,    &ExtensionImports::strcmp,
    &ExtensionImports::sprintf,   &ExtensionImports::drawText,
    &ExtensionImports::printText, &ExtensionImports::putPixel,
    &ExtensionImports::drawLine,  &ExtensionImports::drawRect,
    &ExtensionImports::fillRect,  &ExtensionImports::setColor,
};

// Whether a block of `size` bytes at image offset `offset` lies inside the image.
bool BlockFitsImage(uint32_t offset, uint64_t size, uint32_t imageSize)
{
    // The 64-bit size widens the sum: offset 0xFFFFFFFC with size 8 gives 0x100000004 and is
    // refused, where a 32-bit sum would wrap to 4 and pass.
    return offset + size <= imageSize;
}

}  // namespace

// Reading field by field keeps the file layout independent of the struct's padding and the
// machine's byte order. The last field ends at byte 31.
void ReadExtensionHeader(const uint8_t* bytes, ExtensionHeader* header)
{
    std::memcpy(header->magic, bytes, EXTENSION_MAGIC_SIZE);
    header->exportOffset = ReadLittle32(bytes + 16);
    header->importOffset = ReadLittle32(bytes + 20);
    header->relocCount = ReadLittle32(bytes + 24);
    header->imageSize = ReadLittle32(bytes + 28);
}

void WriteExtensionHeader(const ExtensionHeader& header, uint8_t* bytes)
{
    std::memcpy(bytes, header.magic, EXTENSION_MAGIC_SIZE);
    WriteLittle32(bytes + 16, header.exportOffset);
    WriteLittle32(bytes + 20, header.importOffset);
    WriteLittle32(bytes + 24, header.relocCount);
    WriteLittle32(bytes + 28, header.imageSize);
}

void ReadExtensionExport(const uint8_t* bytes, ExtensionExport* block)
{
    block->init = ReadLittle32(bytes);
    ReadTileFormatRecord(bytes + EXTENSION_EXPORT_FORMAT_OFFSET, &block->format);
}

void WriteExtensionExport(const ExtensionExport& block, uint8_t* bytes)
{
    WriteLittle32(bytes, block.init);
    WriteTileFormatRecord(block.format, bytes + EXTENSION_EXPORT_FORMAT_OFFSET);
}

void ReadExtensionImports(const uint8_t* bytes, ExtensionImports* block)
{
    // Slot n lies at byte 4n, so slot 9, alloc, is read from byte 36. The table's order is thus
    // part of the file format; two swapped entries would still survive a write and a read here.
    for (int slot = 0; slot < IMPORT_SLOTS; slot++)
        block->*IMPORT_FIELDS[slot] = ReadLittle32(bytes + 4 * slot);
}

void WriteExtensionImports(const ExtensionImports& block, uint8_t* bytes)
{
    for (int slot = 0; slot < IMPORT_SLOTS; slot++)
        WriteLittle32(bytes + 4 * slot, block.*IMPORT_FIELDS[slot]);
}

// The values go in unchecked; CheckExtensionHeader tells whether they fit a file.
ExtensionHeader MakeExtensionHeader(uint32_t exportOffset, uint32_t importOffset,
                                    uint32_t relocCount, uint32_t imageSize)
{
    ExtensionHeader header{};
    std::memcpy(header.magic, EXTENSION_MAGIC, EXTENSION_MAGIC_SIZE);
    header.exportOffset = exportOffset;
    header.importOffset = importOffset;
    header.relocCount = relocCount;
    header.imageSize = imageSize;
    return header;
}

bool ExtensionMagicMatches(const ExtensionHeader& header)
{
    return std::memcmp(header.magic, EXTENSION_MAGIC, EXTENSION_MAGIC_SIZE) == 0;
}

// The first failure decides the result, so a file of another kind reports its magic, whatever its
// size.
ExtensionFileCheck CheckExtensionHeader(const ExtensionHeader& header, uint64_t fileSize)
{
    if (!ExtensionMagicMatches(header))
        return EXTENSION_FILE_BAD_MAGIC;
    // 64-bit sums: none of them can wrap, whatever the header says.
    uint64_t needed = EXTENSION_HEADER_SIZE + uint64_t{header.imageSize} +
                      EXTENSION_RELOCATION_SIZE * uint64_t{header.relocCount};
    // Only a shortage fails; extra bytes after the relocation list are accepted.
    if (fileSize < needed)
        return EXTENSION_FILE_TRUNCATED;
    if (!BlockFitsImage(header.exportOffset, EXTENSION_EXPORT_SIZE, header.imageSize) ||
        !BlockFitsImage(header.importOffset, EXTENSION_IMPORTS_SIZE, header.imageSize))
        return EXTENSION_FILE_BAD_OFFSET;
    return EXTENSION_FILE_OK;
}

// The last offset accepted is imageSize - EXTENSION_RELOCATION_SIZE; a smaller image accepts none.
bool RelocationFitsImage(uint32_t offset, uint32_t imageSize)
{
    return BlockFitsImage(offset, EXTENSION_RELOCATION_SIZE, imageSize);
}

ExtensionFileCheck CheckExtensionFile(const uint8_t* file, size_t size)
{
    if (size < EXTENSION_HEADER_SIZE) {
        // A short file fails on its magic if the bytes it has already differ.
        size_t compared = size < EXTENSION_MAGIC_SIZE ? size : EXTENSION_MAGIC_SIZE;
        // An empty file skips memcmp, whose pointers must be valid even for length 0, and counts
        // as truncated.
        bool prefixMatches = compared == 0 || std::memcmp(file, EXTENSION_MAGIC, compared) == 0;
        return prefixMatches ? EXTENSION_FILE_TRUNCATED : EXTENSION_FILE_BAD_MAGIC;
    }
    ExtensionHeader header;
    ReadExtensionHeader(file, &header);
    // This must come before the loop: it proves that the image and all relocCount entries lie
    // within size, so the reads below stay in the file.
    ExtensionFileCheck check = CheckExtensionHeader(header, size);
    if (check != EXTENSION_FILE_OK)
        return check;
    const uint8_t* list = file + EXTENSION_HEADER_SIZE + header.imageSize;
    for (uint32_t entry = 0; entry < header.relocCount; entry++) {
        if (!RelocationFitsImage(ReadLittle32(list + EXTENSION_RELOCATION_SIZE * entry), header.imageSize))
            return EXTENSION_FILE_BAD_OFFSET;
    }
    return EXTENSION_FILE_OK;
}
