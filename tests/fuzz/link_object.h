// What plinker does to an object, on bytes held in memory and with every
// message and output byte sent to `sink`: shared by the fuzz target and the
// test that replays its inputs.
#pragma once
#include <cstdint>
#include <cstdio>

#include "builder/coff_object.h"
#include "builder/entry_symbols.h"
#include "builder/extension_writer.h"

inline void LinkObjectBytes(const uint8_t* data, size_t size, FILE* sink)
{
    CoffObject* object = nullptr;
    if (ParseCoffObject(data, size, &object) != COFF_READ_OK)
        return;
    ExtensionEntries entries;
    FindExtensionEntries(object, "fuzz.o", sink, &entries);
    // plinker stops after a symbol error; the writing pass runs here all the
    // same, so that every object that reads is relocated too.
    WriteExtension(object, entries, sink);
    FreeCoffObject(object);
}
