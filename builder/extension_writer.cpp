/*
 * Relocates section contents in memory, then emits header, contents and relocation list as one
 * stream. The totals are counted first because the header precedes what it describes. Relocation
 * changes what the words hold, while the list, built from the same entries, tells where they lie.
 * The object is altered, so a second call would start from words already rewritten.
 */
#include "builder/extension_writer.h"

#include "extformat/extension_file.h"
#include "extformat/little_endian.h"

namespace {

// Rewrites the words that the section's relocations name into image offsets.
ExtensionWriteResult RelocateSection(const CoffObject* object, CoffSection& section)
{
    for (uint16_t entry = 0; entry < section.header.s_nreloc; entry++) {
        const CoffRelocation& relocation = section.relocations[entry];
        // Such a word holds a distance, not an address, so the rebasing below does not fit it.
        if (relocation.r_type == COFF_RELOC_PC_RELATIVE_32)
            return EXTENSION_RELATIVE_RELOC;
        const CoffSymbol& symbol = object->symbols[relocation.r_symndx];
        if (symbol.n_scnum < 1)
            continue;
        const CoffSection& target = object->sections[symbol.n_scnum - 1];
        uint8_t* word = section.contents + (relocation.r_vaddr - section.header.s_vaddr);
        uint32_t value = ReadLittle32(word);
        // Otherwise the word already includes the symbol's address: 0x124 with a target s_vaddr of
        // 0x100 and imageOffset of 0x400 becomes 0x424.
        if (object->peStyle && !IsCoffSectionSymbol(symbol))
            value += symbol.n_value;
        value -= target.header.s_vaddr;
        // The unsigned subtraction wraps when the value is too low: 0xF0 - 0x100 gives 0xFFFFFFF0,
        // negative once signed.
        if (static_cast<int32_t>(value) < 0)
            return EXTENSION_BEHIND_SECTION;
        WriteLittle32(word, value + target.imageOffset);
    }
    return EXTENSION_WRITTEN;
}

// Writes the image offsets of all relocated words, section by section.
bool WriteRelocationList(const CoffObject* object, FILE* output)
{
    uint8_t chunk[4096];
    size_t used = 0;
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        const CoffSection& section = object->sections[index];
        for (uint16_t entry = 0; entry < section.header.s_nreloc; entry++) {
            // The test for equality needs EXTENSION_RELOCATION_SIZE to divide the chunk size;
            // otherwise used would step past the end.
            if (used == sizeof chunk) {
                if (std::fwrite(chunk, 1, used, output) != used)
                    return false;
                used = 0;
            }
            uint32_t offset = section.relocations[entry].r_vaddr - section.header.s_vaddr;
            WriteLittle32(chunk + used, offset + section.imageOffset);
            used += EXTENSION_RELOCATION_SIZE;
        }
    }
    // Without relocations this writes zero bytes, which counts as success.
    return std::fwrite(chunk, 1, used, output) == used;
}

}  // namespace

ExtensionWriteResult WriteExtension(CoffObject* object, const ExtensionEntries& entries, FILE* output)
{
    uint32_t relocCount = 0, imageSize = 0;
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        relocCount += object->sections[index].header.s_nreloc;
        imageSize += object->sections[index].header.s_size;
    }
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        ExtensionWriteResult result = RelocateSection(object, object->sections[index]);
        if (result != EXTENSION_WRITTEN)
            return result;
    }
    uint8_t bytes[EXTENSION_HEADER_SIZE];
    // The casts would turn an offset of -1 into 0xFFFFFFFF, so both entries must have been found
    // before.
    WriteExtensionHeader(MakeExtensionHeader(static_cast<uint32_t>(entries.exportOffset),
                                             static_cast<uint32_t>(entries.importOffset), relocCount, imageSize),
                         bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, output) != sizeof bytes)
        return EXTENSION_WRITE_FAILED;
    // Sections follow one another without padding, so the stored offsets hold only if each
    // imageOffset matches this layout.
    for (uint16_t index = 0; index < object->header.f_nscns; index++) {
        const CoffSection& section = object->sections[index];
        if (std::fwrite(section.contents, 1, section.header.s_size, output) != section.header.s_size)
            return EXTENSION_WRITE_FAILED;
    }
    return WriteRelocationList(object, output) ? EXTENSION_WRITTEN : EXTENSION_WRITE_FAILED;
}
