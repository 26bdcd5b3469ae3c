// plinker: turns one i386 COFF object that defines `_export` and `_import`
// into an extension file for kelp.
//
//   plinker output.ext input.o
//   plinker --help            (or -h: the usage line, status 0)
//   plinker --version         ("plinker" and the release, status 0)
//
// Exit status 0 only when the whole file was written, 1 after any failure.
// A failure never leaves a partial file: the file is written beside its
// final name and renamed into place once every byte is written, so an older
// file of that name stays as it was.
#include <cstdio>
#include <cstring>

#include "builder/coff_object.h"
#include "builder/entry_symbols.h"
#include "builder/extension_writer.h"
#include "builder/output_file.h"
#include "extformat/release.h"

namespace {

void PrintUsage()
{
    std::printf("Usage: plinker output.ext input.o\n\n");
}

// The platform's usual ways of asking a program how to use it.
bool AsksForHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && AsksForHelp(argv[1])) {
        PrintUsage();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("plinker %s\n", KELP_RELEASE);
        return 0;
    }
    if (argc != 3) {
        PrintUsage();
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

    OutputFile output;
    if (OpenOutputFile(outputName, &output) != 0) {
        std::fprintf(stderr, "%s: Can't open file.\n", outputName);
        FreeCoffObject(object);
        return 1;
    }
    ExtensionWriteResult result = WriteExtension(object, entries, output.file);
    // Closing flushes what is buffered: a disk that fills up shows here.
    bool placed = CloseOutputFile(&output, result == EXTENSION_WRITTEN);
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
        if (placed)
            return 0;
        break;
    }
    std::fprintf(stderr, "%s: Can't write file.\n", outputName);
    return 1;
}
