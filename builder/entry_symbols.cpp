#include "builder/entry_symbols.h"

#include <cstring>

namespace {

// An object may leave millions of symbols undefined: the first hundred are
// named, the rest counted in one line.
constexpr uint64_t NAMED_UNDEFINED_REFERENCES = 100;

// The image offset of the block that `symbol` defines, or -1 when it lies
// below the start of its section (reported) or has no section (ignored).
int64_t EntryOffset(const CoffObject* object, const CoffSymbol& symbol, const char* inputName,
                    FILE* messages, bool* failed)
{
    // Section numbers count from 1; zero and negative ones have no entry in the section table.
    if (symbol.n_scnum < 1)
        return -1;
    const CoffSection& section = object->sections[symbol.n_scnum - 1];
    // With n_value 0x120, s_vaddr 0x100 and imageOffset 0x400 the distance is 0x20 and the result
    // 0x420.
    int32_t distance = static_cast<int32_t>(symbol.n_value - section.header.s_vaddr);
    if (distance < 0) {
        std::fprintf(messages, "%s: Reference behind section.\n", inputName);
        *failed = true;
        return -1;
    }
    // Going through uint32_t keeps large offsets from turning negative, which callers take as
    // failure.
    return static_cast<uint32_t>(distance + section.imageOffset);
}

}  // namespace

bool FindExtensionEntries(const CoffObject* object, const char* inputName, FILE* messages,
                          ExtensionEntries* entries)
{
    entries->exportOffset = -1;
    entries->importOffset = -1;
    bool failed = false;
    uint64_t undefined = 0;
    for (uint64_t index = 0; index < object->header.f_nsyms; index += 1 + object->symbols[index].n_numaux) {
        const CoffSymbol& symbol = object->symbols[index];
        const char* name = CoffSymbolName(object, symbol);
        if (std::strcmp(name, "_export") == 0) {
            int64_t offset = EntryOffset(object, symbol, inputName, messages, &failed);
            if (offset >= 0)
                entries->exportOffset = offset;
        } else if (std::strcmp(name, "_import") == 0) {
            int64_t offset = EntryOffset(object, symbol, inputName, messages, &failed);
            if (offset >= 0)
                entries->importOffset = offset;
        } else if (symbol.n_scnum == 0) {
            if (++undefined <= NAMED_UNDEFINED_REFERENCES)
                std::fprintf(messages, "%s: Undefined reference to `%s'.\n", inputName, name);
            failed = true;
        }
    }
    if (undefined > NAMED_UNDEFINED_REFERENCES)
        std::fprintf(messages, "... and %llu more undefined references.\n",
                     static_cast<unsigned long long>(undefined - NAMED_UNDEFINED_REFERENCES));
    if (entries->exportOffset < 0) {
        std::fprintf(messages, "%s: Export entry symbol `_export' not defined.\n", inputName);
        failed = true;
    }
    if (entries->importOffset < 0) {
        std::fprintf(messages, "%s: Import entry symbol `_import' not defined.\n", inputName);
        failed = true;
    }
    return !failed;
}
