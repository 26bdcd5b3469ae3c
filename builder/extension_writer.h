// plinker's writing pass: relocates the object's sections into one image and
// writes the extension file. Implemented in extension_writer.cpp.
#pragma once
#include <cstdio>

#include "builder/coff_object.h"
#include "builder/entry_symbols.h"

enum ExtensionWriteResult {
    EXTENSION_WRITTEN,
    EXTENSION_RELATIVE_RELOC,   // a PC-relative relocation
    EXTENSION_BEHIND_SECTION,   // a relocated value below its target section's address
    EXTENSION_WRITE_FAILED,     // the output refused bytes
};

// Rewrites every relocated word of every section in place into an image
// offset, then writes the header, each section's contents and the relocation
// list to `output`. All relocation is done first, so on a relocation error
// nothing has been written. The words of a PE-style object get the value of
// the symbol they refer to added first, unless it is a section symbol.
// Relocations against symbols without a section leave their word alone but
// are listed.
ExtensionWriteResult WriteExtension(CoffObject* object, const ExtensionEntries& entries, FILE* output);
