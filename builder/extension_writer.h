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

// Writes the header, then each section's contents as relocated, then the
// relocation list, to `output`. Each relocated word of a section is rewritten
// in place into an image offset before the section is written, so on a
// relocation error the output holds the header and the sections before the
// failing one. The words of a PE-style object get the value of the symbol
// they refer to added first, unless it is a section symbol. Relocations
// against symbols without a section leave their word alone but are listed.
ExtensionWriteResult WriteExtension(CoffObject* object, const ExtensionEntries& entries, FILE* output);
