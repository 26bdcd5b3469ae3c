// plinker's symbol pass: finds the export and import blocks and makes sure
// nothing is left undefined. Implemented in entry_symbols.cpp.
#pragma once
#include <cstdint>
#include <cstdio>

#include "builder/coff_object.h"

// Image offsets of the two blocks, -1 until their symbol is found.
struct ExtensionEntries {
    int64_t exportOffset;
    int64_t importOffset;
};

// Walks the symbol table in order. `_export` and `_import` defined in a
// section give the offsets of the blocks in the image; every other symbol
// without a section (an undefined or common symbol) is an error. Writes each
// error to `messages`, naming `inputName`, and goes on, so all of them are
// reported (undefined symbols only by name up to the first 100, then as "...
// and N more undefined references."); then reports a block whose symbol was
// not found. Returns whether
// no error was found.
bool FindExtensionEntries(const CoffObject* object, const char* inputName, FILE* messages,
                          ExtensionEntries* entries);
