// The command lines of unpack, pack and scan, read into one record before
// any file is opened:
//
//   kelptiles unpack ROM OUT --compression NAME --offset N [--size N]
//   kelptiles pack IN OUT --compression NAME
//   kelptiles scan ROM --compression NAME [--min-size N]
//
// Implemented in kelptiles/packing/packing_options.cpp.
#pragma once
#include <cstdint>

#include "codecs/codec.h"

// What one of the commands takes.
struct PackingCommandLine {
    const char* usage;  // its usage line, after "Usage: "
    int files;          // the file names it takes, 1 or 2
    bool takesOffset;   // --offset, which it then needs
    bool takesSize;     // --size, which LZSS then needs
    bool takesLeastSize;  // --min-size
};

struct PackingOptions {
    const char* files[2] = {};     // ROM or IN, then OUT
    const Codec* codec = nullptr;  // --compression
    int32_t offset = 0;            // --offset: where the block starts
    bool sizeGiven = false;
    int32_t size = 0;              // --size: the block's unpacked bytes (LZSS)
    int32_t leastSize = 256;       // --min-size: the smallest block scan reports
};

// Reads argv[2] on (argv[1] is the command's word) into `options`. 0, or
// TILES_MISUSE after saying what is wrong and the command's usage line.
int ReadPackingOptions(int argc, char** argv, const PackingCommandLine& line, PackingOptions* options);
