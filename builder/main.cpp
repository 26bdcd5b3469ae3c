// plinker: turns one i386 COFF object that defines `_export` and `_import`
// into an extension file for kelp.
//
//   plinker output.ext input.o
//
// Exit status 0 only when the whole file was written, 1 after any failure.
// Symbol errors leave no output file; a relocation error leaves the file as
// far as it was written.
#include <cstdio>

#include "builder/coff_object.h"
#include "builder/entry_symbols.h"
#include "builder/extension_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::printf("Usage: plinker output.ext input.o\n\n");
        return 1;
    }
    const char* outputName = argv[1];
    const char* inputName = argv[2];

    CoffObject* object = ReadCoffObject(inputName);
    ExtensionEntries entries;
    if (!FindExtensionEntries(object, inputName, stderr, &entries)) {
        FreeCoffObject(object);
        return 1;
    }

    FILE* output = std::fopen(outputName, "wb");
    if (!output) {
        std::fprintf(stderr, "%s: Can't open file.\n", outputName);
        FreeCoffObject(object);
        return 1;
    }
    ExtensionWriteResult result = WriteExtension(object, entries, output);
    // Closing flushes what is buffered: a disk that fills up shows here.
    bool closed = std::fclose(output) == 0;
    FreeCoffObject(object);
    switch (result) {
    case EXTENSION_RELATIVE_RELOC:
        std::fprintf(stderr, "%s: Relative reloc...\n", inputName);
        return 1;
    case EXTENSION_BEHIND_SECTION:
        std::fprintf(stderr, "%s: Refrence behind section.\n", inputName);
        return 1;
    case EXTENSION_WRITE_FAILED:
        break;
    case EXTENSION_WRITTEN:
        if (closed)
            return 0;
        break;
    }
    std::fprintf(stderr, "%s: Can't write file.\n", outputName);
    return 1;
}
