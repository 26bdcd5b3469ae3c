#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builder/builder_memory.h"
#include "builder/coff_object.h"
#include "extformat/little_endian.h"

namespace {

// Whether `length` bytes at file offset `offset` lie inside a file of
// `fileSize` bytes; 64-bit so that no header value can make it wrap.
bool BlockInFile(size_t fileSize, uint64_t offset, uint64_t length)
{
    return offset <= fileSize && length <= fileSize - offset;
}

void DecodeFileHeader(const uint8_t* bytes, CoffFileHeader* header)
{
    header->f_magic = ReadLittle16(bytes + 0);
    header->f_nscns = ReadLittle16(bytes + 2);
    header->f_timdat = ReadLittle32(bytes + 4);
    header->f_symptr = ReadLittle32(bytes + 8);
    header->f_nsyms = ReadLittle32(bytes + 12);
    header->f_opthdr = ReadLittle16(bytes + 16);
    header->f_flags = ReadLittle16(bytes + 18);
}

void DecodeSectionHeader(const uint8_t* bytes, CoffSectionHeader* header)
{
    std::memcpy(header->s_name, bytes, COFF_NAME_SIZE);
    header->s_paddr = ReadLittle32(bytes + 8);
    header->s_vaddr = ReadLittle32(bytes + 12);
    header->s_size = ReadLittle32(bytes + 16);
    header->s_scnptr = ReadLittle32(bytes + 20);
    header->s_relptr = ReadLittle32(bytes + 24);
    header->s_lnnoptr = ReadLittle32(bytes + 28);
    header->s_nreloc = ReadLittle16(bytes + 32);
    header->s_nlnno = ReadLittle16(bytes + 34);
    header->s_flags = ReadLittle32(bytes + 36);
}

void DecodeRelocation(const uint8_t* bytes, CoffRelocation* relocation)
{
    relocation->r_vaddr = ReadLittle32(bytes + 0);
    relocation->r_symndx = ReadLittle32(bytes + 4);
    relocation->r_type = ReadLittle16(bytes + 8);
}

void DecodeSymbol(const uint8_t* bytes, CoffSymbol* symbol)
{
    std::memcpy(symbol->n_name, bytes, COFF_NAME_SIZE);
    symbol->n_name[COFF_NAME_SIZE] = 0;
    symbol->n_value = ReadLittle32(bytes + 8);
    symbol->n_scnum = static_cast<int16_t>(ReadLittle16(bytes + 12));
    symbol->n_type = ReadLittle16(bytes + 14);
    symbol->n_sclass = bytes[16];
    symbol->n_numaux = bytes[17];
}

// A name kept in the string table: four zero bytes, then its offset.
bool NameIsInStringTable(const CoffSymbol& symbol)
{
    return ReadLittle32(reinterpret_cast<const uint8_t*>(symbol.n_name)) == 0;
}

uint32_t StringTableOffset(const CoffSymbol& symbol)
{
    return ReadLittle32(reinterpret_cast<const uint8_t*>(symbol.n_name) + 4);
}

// Whether the sections' sizes and relocation counts, straight from their
// headers, stay within what an extension may hold.
bool SectionsWithinLimits(const uint8_t* headers, uint16_t count)
{
    uint64_t imageSize = 0, relocations = 0;
    for (uint16_t index = 0; index < count; index++) {
        CoffSectionHeader header;
        DecodeSectionHeader(headers + COFF_SECTION_HEADER_SIZE * index, &header);
        imageSize += header.s_size;
        relocations += header.s_nreloc;
    }
    return imageSize <= COFF_MOST_IMAGE_BYTES && relocations <= COFF_MOST_RELOCATIONS;
}

// Reads the section headers and places the sections in the image back to
// back.
CoffReadResult ReadSectionHeaders(const uint8_t* data, size_t size, CoffObject* object)
{
    uint16_t count = object->header.f_nscns;
    uint64_t first = COFF_FILE_HEADER_SIZE + uint64_t{object->header.f_opthdr};
    if (!BlockInFile(size, first, COFF_SECTION_HEADER_SIZE * uint64_t{count}))
        return COFF_READ_INVALID;
    if (!SectionsWithinLimits(data + first, count))
        return COFF_READ_INVALID;
    object->sections = static_cast<CoffSection*>(AllocateBuilderMemory(count * sizeof(CoffSection)));
    if (!object->sections)
        return COFF_READ_NO_MEMORY;
    uint32_t imageSize = 0;
    bool allAddressesZero = true;
    for (uint16_t index = 0; index < count; index++) {
        CoffSection& section = object->sections[index];
        DecodeSectionHeader(data + first + COFF_SECTION_HEADER_SIZE * index, &section.header);
        section.imageOffset = imageSize;
        imageSize += section.header.s_size;
        allAddressesZero = allAddressesZero && section.header.s_vaddr == 0;
    }
    object->peStyle = allAddressesZero;
    return COFF_READ_OK;
}

// Reads each section's contents (zeros for uninitialised data) and relocations.
CoffReadResult ReadSectionData(const uint8_t* data, size_t size, CoffObject* object)
{
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        CoffSection& section = object->sections[index];
        const CoffSectionHeader& header = section.header;
        if (header.s_scnptr != 0 && !BlockInFile(size, header.s_scnptr, header.s_size))
            return COFF_READ_INVALID;
        if (header.s_nreloc != 0 &&
            !BlockInFile(size, header.s_relptr, COFF_RELOCATION_SIZE * uint64_t{header.s_nreloc}))
            return COFF_READ_INVALID;
        section.contents = static_cast<uint8_t*>(AllocateBuilderMemory(header.s_size));
        if (!section.contents)
            return COFF_READ_NO_MEMORY;
        if (header.s_scnptr != 0)
            std::memcpy(section.contents, data + header.s_scnptr, header.s_size);
        section.relocations = static_cast<CoffRelocation*>(
            AllocateBuilderMemory(header.s_nreloc * sizeof(CoffRelocation)));
        if (!section.relocations)
            return COFF_READ_NO_MEMORY;
        for (uint16_t entry = 0; entry < header.s_nreloc; entry++)
            DecodeRelocation(data + header.s_relptr + COFF_RELOCATION_SIZE * entry, &section.relocations[entry]);
    }
    return COFF_READ_OK;
}

// Reads the symbol table and the string table after it. An object without
// symbols, or one that ends right after them, has no names in a table; a
// length below 4, which cannot count itself, counts as an empty table.
CoffReadResult ReadSymbols(const uint8_t* data, size_t size, CoffObject* object)
{
    uint32_t count = object->header.f_nsyms;
    uint64_t tableBytes = COFF_SYMBOL_SIZE * uint64_t{count};
    if (!BlockInFile(size, object->header.f_symptr, tableBytes))
        return COFF_READ_INVALID;
    object->symbols = static_cast<CoffSymbol*>(AllocateBuilderMemory(count * sizeof(CoffSymbol)));
    if (!object->symbols)
        return COFF_READ_NO_MEMORY;
    const uint8_t* table = data + object->header.f_symptr;
    for (uint32_t index = 0; index < count; index++)
        DecodeSymbol(table + COFF_SYMBOL_SIZE * index, &object->symbols[index]);

    uint64_t stringsAt = object->header.f_symptr + tableBytes;
    uint32_t length = 4;
    bool hasTable = (count != 0 || object->header.f_symptr != 0) && stringsAt != size;
    if (hasTable) {
        if (!BlockInFile(size, stringsAt, 4))
            return COFF_READ_INVALID;
        length = ReadLittle32(data + stringsAt);
        if (length < 4)
            length = 4;
        if (!BlockInFile(size, stringsAt, length))
            return COFF_READ_INVALID;
    }
    object->strings = static_cast<char*>(AllocateBuilderMemory(uint64_t{length} + 1));
    if (!object->strings)
        return COFF_READ_NO_MEMORY;
    object->stringsSize = length;
    if (hasTable)
        std::memcpy(object->strings + 4, data + stringsAt + 4, length - 4);
    return COFF_READ_OK;
}

// Every symbol (auxiliary entries aside) names an existing section or none,
// and a name kept in the string table starts inside it.
CoffReadResult CheckSymbols(const CoffObject* object)
{
    for (uint64_t index = 0; index < object->header.f_nsyms; index += 1 + object->symbols[index].n_numaux) {
        const CoffSymbol& symbol = object->symbols[index];
        if (symbol.n_scnum > object->header.f_nscns)
            return COFF_READ_INVALID;
        if (NameIsInStringTable(symbol) && StringTableOffset(symbol) >= object->stringsSize)
            return COFF_READ_INVALID;
    }
    return COFF_READ_OK;
}

// Every relocation refers to a symbol in the table, whose section exists,
// and names a 32-bit word wholly inside its own section.
CoffReadResult CheckRelocations(const CoffObject* object)
{
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        const CoffSection& section = object->sections[index];
        for (uint16_t entry = 0; entry < section.header.s_nreloc; entry++) {
            const CoffRelocation& relocation = section.relocations[entry];
            if (relocation.r_symndx >= object->header.f_nsyms)
                return COFF_READ_INVALID;
            if (object->symbols[relocation.r_symndx].n_scnum > object->header.f_nscns)
                return COFF_READ_INVALID;
            uint32_t offset = relocation.r_vaddr - section.header.s_vaddr;
            if (uint64_t{offset} + 4 > section.header.s_size)
                return COFF_READ_INVALID;
        }
    }
    return COFF_READ_OK;
}

enum FileReadResult {
    FILE_READ_OK,
    FILE_READ_FAILED,     // cannot be read
    FILE_READ_TOO_LARGE,  // larger than an object may be, or plainly no object
    FILE_READ_NO_MEMORY,
};

// Whether the first bytes read already show that this is no object; a
// stream without end (a device, a pipe) is then not read on.
bool PlainlyNoObject(const uint8_t* bytes, size_t used)
{
    return used >= 2 && ReadLittle16(bytes) != COFF_I386_MAGIC;
}

// Reads a whole file into a block of our own, but never more than an object
// may hold: a larger regular file is refused without reading, a stream once
// it has given more.
FileReadResult ReadWholeFile(FILE* file, uint8_t** data, size_t* size)
{
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<uint64_t>(status.st_size) > COFF_MOST_INPUT_BYTES)
        return FILE_READ_TOO_LARGE;
    // One byte past the limit tells a stream that is too long.
    constexpr size_t MOST_READ = COFF_MOST_INPUT_BYTES + 1;
    size_t capacity = 64 * 1024, used = 0;
    uint8_t* buffer = static_cast<uint8_t*>(AllocateBuilderMemory(capacity));
    if (!buffer)
        return FILE_READ_NO_MEMORY;
    for (;;) {
        used += std::fread(buffer + used, 1, capacity - used, file);
        if (used < capacity || used == MOST_READ || PlainlyNoObject(buffer, used))
            break;
        size_t larger = capacity * 2 < MOST_READ ? capacity * 2 : MOST_READ;
        uint8_t* grown = static_cast<uint8_t*>(ResizeBuilderMemory(buffer, larger));
        if (!grown) {
            FreeBuilderMemory(buffer);
            return FILE_READ_NO_MEMORY;
        }
        buffer = grown;
        capacity = larger;
    }
    if (std::ferror(file)) {
        FreeBuilderMemory(buffer);
        return FILE_READ_FAILED;
    }
    if (used > COFF_MOST_INPUT_BYTES) {
        FreeBuilderMemory(buffer);
        return FILE_READ_TOO_LARGE;
    }
    *data = buffer;
    *size = used;
    return FILE_READ_OK;
}

}  // namespace

CoffReadResult ParseCoffObject(const uint8_t* data, size_t size, CoffObject** object)
{
    *object = nullptr;
    if (size < COFF_FILE_HEADER_SIZE)
        return COFF_READ_INVALID;
    CoffFileHeader header;
    DecodeFileHeader(data, &header);
    if (header.f_magic != COFF_I386_MAGIC)
        return COFF_READ_INVALID;

    CoffObject* built = static_cast<CoffObject*>(AllocateBuilderMemory(sizeof(CoffObject)));
    if (!built)
        return COFF_READ_NO_MEMORY;
    built->header = header;
    CoffReadResult result = ReadSectionHeaders(data, size, built);
    if (result == COFF_READ_OK)
        result = ReadSectionData(data, size, built);
    if (result == COFF_READ_OK)
        result = ReadSymbols(data, size, built);
    if (result == COFF_READ_OK)
        result = CheckSymbols(built);
    if (result == COFF_READ_OK)
        result = CheckRelocations(built);
    if (result != COFF_READ_OK) {
        FreeCoffObject(built);
        return result;
    }
    *object = built;
    return COFF_READ_OK;
}

CoffObject* ReadCoffObject(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "%s: Can't find file.\n", path);
        std::exit(1);
    }
    uint8_t* data = nullptr;
    size_t size = 0;
    FileReadResult read = ReadWholeFile(file, &data, &size);
    std::fclose(file);
    if (read == FILE_READ_FAILED) {
        std::fprintf(stderr, "%s: Can't find file.\n", path);
        std::exit(1);
    }
    CoffObject* object = nullptr;
    CoffReadResult result = read == FILE_READ_NO_MEMORY ? COFF_READ_NO_MEMORY : COFF_READ_INVALID;
    if (read == FILE_READ_OK)
        result = ParseCoffObject(data, size, &object);
    FreeBuilderMemory(data);
    if (result == COFF_READ_NO_MEMORY) {
        std::fputs("Out of memory.\n", stderr);
        std::exit(1);
    }
    if (result == COFF_READ_INVALID) {
        std::fprintf(stderr, "%s: Invalid COFF object.\n", path);
        std::exit(1);
    }
    return object;
}

void FreeCoffObject(CoffObject* object)
{
    if (!object)
        return;
    FreeBuilderMemory(object->strings);
    FreeBuilderMemory(object->symbols);
    if (object->sections) {
        for (uint16_t index = 0; index < object->header.f_nscns; index++) {
            FreeBuilderMemory(object->sections[index].relocations);
            FreeBuilderMemory(object->sections[index].contents);
        }
    }
    FreeBuilderMemory(object->sections);
    FreeBuilderMemory(object);
}

const char* CoffSymbolName(const CoffObject* object, const CoffSymbol& symbol)
{
    if (!NameIsInStringTable(symbol))
        return symbol.n_name;
    uint32_t offset = StringTableOffset(symbol);
    return offset < object->stringsSize ? object->strings + offset : "";
}

bool IsCoffSectionSymbol(const CoffSymbol& symbol)
{
    return symbol.n_sclass == COFF_CLASS_STATIC && symbol.n_value == 0;
}
