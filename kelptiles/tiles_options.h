// kelptiles' command line: the command, the two files and the options,
// read into one record before anything is opened.
//
//   kelptiles export ROM PNG [options]
//   kelptiles import ROM PNG [options]
//   kelptiles --help
//
// Implemented in kelptiles/tiles_options.cpp.
#pragma once
#include <cstdint>

#include "codecs/codec.h"
#include "kelptiles/tiles_messages.h"

enum TilesCommand {
    TILES_EXPORT,
    TILES_IMPORT,
};

// Only the tile heights the edit tile holds.
constexpr int32_t MAX_TILE_SIZE = 16;
// A row of the picture holds at most this many tiles.
constexpr int32_t MAX_COLUMNS = 4096;

struct TilesOptions {
    TilesCommand command = TILES_EXPORT;
    const char* romPath = nullptr;
    const char* pngPath = nullptr;
    const char* format = "1";          // a key or a name, as --format gave it
    int32_t offset = 0;                // in the ROM file, copier header and all
    int32_t tiles = 0;                 // 0: not given
    int32_t columns = 16;
    bool columnsGiven = false;
    int32_t height = 0;                // 0: the format's own
    const char* palette = nullptr;     // null: the palette kelp shows at start-up
    int32_t rotation = 0;              // PAL as kelp's status line shows it
    bool dryRun = false;
    // The tiles are the unpacked bytes of the block at the offset, in this
    // compression (null: the ROM's own bytes); an lzss block's size.
    const Codec* compression = nullptr;
    bool sizeGiven = false;
    int32_t size = 0;
};

// An option's word split: "--name=value" into its name and value, "--name"
// into its name and a null value. Names longer than the buffer of
// OPTION_NAME_SIZE are cut (and then match no option).
constexpr int OPTION_NAME_SIZE = 32;
void SplitOption(const char* argument, char (&name)[OPTION_NAME_SIZE], const char** value);

// Reads the command line into `options`. 0 when kelptiles can go on; -1
// after printing the help on standard output (the program then ends with
// status 0); TILES_MISUSE after saying what is wrong and the usage line on
// standard error.
int ReadTilesOptions(int argc, char** argv, TilesOptions* options);
