#include "kelptiles/tiles_options.h"

#include <cstdio>
#include <cstring>

#include "kelptiles/tiles_command_table.h"
#include "kelptiles/tiles_numbers.h"

namespace {

constexpr const char* HELP_TEXT =
    "Usage: kelptiles export ROM PNG [options]\n"
    "       kelptiles import ROM PNG [options]\n"
    "       kelptiles --help | --version\n"
    "\n"
    "export writes tiles of the ROM as an 8-bit indexed PNG, a tile a cell, a\n"
    "colour index a pixel. import stores the tiles of such a PNG back into the\n"
    "ROM: its indexes, when its palette is the one export writes; otherwise (a\n"
    "palette of its own, an RGB picture) its colours, each found in the palette.\n"
    "It refuses a picture that does not fit, changing nothing.\n"
    "\n"
    "Options:\n"
    "  --format F     the tile format: its name as kelp shows it (4BPP, GBA 4BPP;\n"
    "                 any case) or its key, 1-9 or 0 (default 1)\n"
    "  --offset N     the first tile's offset in the file, hexadecimal as in kelp's\n"
    "                 Goto, 0x optional (default 0), or a SNES address such as\n"
    "                 '$C0:1234', C0:1234 or '$C01234' where the ROM's header\n"
    "                 gives its mapping (LoROM, HiROM, ExHiROM)\n"
    "  --tiles N      how many tiles (default: export every whole tile to the end\n"
    "                 of the ROM; import the picture's tiles)\n"
    "  --columns N    tiles a row in the picture, 1-4096 (default 16; import takes\n"
    "                 the picture's width)\n"
    "  --height H     the tile height, 1-16, where the format allows it (default\n"
    "                 the format's)\n"
    "  --palette FILE a palette file kelp's Load Pal reads (default the palette\n"
    "                 kelp shows at start-up)\n"
    "  --rotation N   the palette rotation kelp shows as PAL: 0, 16, ... 240\n"
    "  --dry-run      import only: say what would change and how the colours\n"
    "                 were taken, write nothing\n"
    "  --compression NAME\n"
    "                 the tiles are the unpacked bytes of the packed block at\n"
    "                 --offset, in lz1, lz2, lz5, hal, lzss, gba-lz10, gba-lz11\n"
    "                 or gba-rle; import packs them back into the block's room\n"
    "  --size N       an lzss block's unpacked bytes (decimal, or 0x and hex)\n"
    "\n"
    "Offsets count from the file's first byte, copier header and all, as kelp's\n"
    "status line shows them. The extension formats come from extlist.txt beside\n"
    "the program, as kelp's do.\n";

// Reads the value of option `name` into `options`; 0, or the misuse status.
int TakeOptionValue(const char* name, const char* value, TilesOptions* options)
{
    if (std::strcmp(name, "--format") == 0) {
        options->format = value;
    } else if (std::strcmp(name, "--offset") == 0) {
        if (!ReadOffset(value, &options->offset))
            return TilesMisuse("--offset %s: give a hexadecimal offset such as 1F000 or 0x1F000, or a SNES "
                               "address such as C0:1234 or '$C01234'",
                               value);
    } else if (std::strcmp(name, "--tiles") == 0) {
        if (!ReadNumber(value, 10, 1, INT32_MAX, &options->tiles))
            return TilesMisuse("--tiles %s: give a whole number of tiles, at least 1", value);
    } else if (std::strcmp(name, "--columns") == 0) {
        if (!ReadNumber(value, 10, 1, MAX_COLUMNS, &options->columns))
            return TilesMisuse("--columns %s: give a whole number from 1 to %d", value, MAX_COLUMNS);
        options->columnsGiven = true;
    } else if (std::strcmp(name, "--height") == 0) {
        if (!ReadNumber(value, 10, 1, MAX_TILE_SIZE, &options->height))
            return TilesMisuse("--height %s: give a tile height from 1 to %d", value, MAX_TILE_SIZE);
    } else if (std::strcmp(name, "--palette") == 0) {
        options->palette = value;
    } else if (std::strcmp(name, "--rotation") == 0) {
        if (!ReadRotation(value, &options->rotation))
            return TilesMisuse("--rotation %s: give a rotation as kelp shows it in PAL: 0, 16, 32, ... 240", value);
    } else if (std::strcmp(name, "--compression") == 0) {
        if (!(options->compression = FindCodec(value)))
            return TilesMisuse("--compression %s: the compressions are %s", value, CodecNames());
    } else if (std::strcmp(name, "--size") == 0) {
        if (!ReadByteCount(value, &options->size))
            return TilesMisuse("--size %s: give a count of bytes such as 16384 or 0x4000", value);
        options->sizeGiven = true;
    }
    return 0;
}

constexpr const char* VALUE_OPTIONS[] = {"--format", "--offset", "--tiles", "--columns", "--height",
                                         "--palette", "--rotation", "--compression", "--size"};

bool TakesValue(const char* name)
{
    for (const char* option : VALUE_OPTIONS)
        if (std::strcmp(name, option) == 0)
            return true;
    return false;
}

// --size goes with an lzss block and no other.
int CheckBlockOptions(const TilesOptions& options)
{
    const Codec* codec = options.compression;
    if (codec && codec->needsSize && !options.sizeGiven)
        return TilesMisuse("%s blocks have no end of their own: give their unpacked --size", codec->name);
    if (options.sizeGiven && !(codec && codec->needsSize))
        return TilesMisuse("--size: only an lzss block (--compression lzss) needs its size");
    return 0;
}

// The command, ROM and PNG in the order given.
int TakeWord(const char* word, int* words, TilesOptions* options)
{
    switch ((*words)++) {
    case 0:
        if (std::strcmp(word, "export") == 0)
            options->command = TILES_EXPORT;
        else if (std::strcmp(word, "import") == 0)
            options->command = TILES_IMPORT;
        else
            return TilesMisuse("%s: the command is %s", word, TilesCommandWords());
        return 0;
    case 1:
        options->romPath = word;
        return 0;
    case 2:
        options->pngPath = word;
        return 0;
    default:
        return TilesMisuse("%s: one ROM and one PNG are all a command takes", word);
    }
}

// One option at argv[*index] (with its value, "--name value" or
// "--name=value"); 0, or the misuse status.
int TakeOption(int argc, char** argv, int* index, TilesOptions* options)
{
    const char* argument = argv[*index];
    if (std::strcmp(argument, "--dry-run") == 0) {
        options->dryRun = true;
        return 0;
    }
    char name[OPTION_NAME_SIZE];
    const char* value = nullptr;
    SplitOption(argument, name, &value);
    if (!TakesValue(name))
        return TilesMisuse("%s: no such option", argument);
    if (!value) {
        if (*index + 1 >= argc)
            return TilesMisuse("%s: the option needs a value", argument);
        value = argv[++*index];
    }
    return TakeOptionValue(name, value, options);
}

}  // namespace

void SplitOption(const char* argument, char (&name)[OPTION_NAME_SIZE], const char** value)
{
    *value = nullptr;
    if (const char* equals = std::strchr(argument, '='); equals && equals - argument < OPTION_NAME_SIZE) {
        std::snprintf(name, OPTION_NAME_SIZE, "%.*s", int(equals - argument), argument);
        *value = equals + 1;
    } else {
        std::snprintf(name, OPTION_NAME_SIZE, "%s", argument);
    }
}

int ReadTilesOptions(int argc, char** argv, TilesOptions* options)
{
    *options = TilesOptions{};
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(HELP_TEXT, stdout);
        PrintTilesCommandHelp();
        return -1;
    }
    int words = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        int status = 0;
        if (!optionsEnded && std::strcmp(argument, "--") == 0)
            optionsEnded = true;
        else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0')
            status = TakeOption(argc, argv, &i, options);
        else
            status = TakeWord(argument, &words, options);
        if (status != 0)
            return status;
    }
    if (words < 3)
        return TilesMisuse("%s", words == 0 ? "no command given" : words == 1 ? "no ROM given" : "no PNG given");
    if (options->dryRun && options->command != TILES_IMPORT)
        return TilesMisuse("--dry-run: only import can be tried without writing");
    if (!*options->romPath || !*options->pngPath)
        return TilesMisuse("an empty name is no file");
    return CheckBlockOptions(*options);
}
