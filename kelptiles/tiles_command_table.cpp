#include "kelptiles/tiles_command_table.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "kelptiles/maps/map_commands.h"
#include "kelptiles/packing/packing_commands.h"
#include "kelptiles/scenes/scene_commands.h"
#include "kelptiles/sheets/tiles_commands.h"

namespace {

constexpr TilesCommandEntry TILES_COMMANDS[] = {
    {"export", nullptr, RunSheetCommand},
    {"import", nullptr, RunSheetCommand},
    {"scene", SCENE_COMMAND_HELP, RunSceneCommand},
    {"find", FIND_COMMAND_HELP, RunFindCommand},
    {"unpack", UNPACK_HELP, RunUnpackCommand},
    {"pack", PACK_HELP, RunPackCommand},
    {"scan", SCAN_HELP, RunScanCommand},
    {"map", MAP_COMMAND_HELP, RunMapCommand},
    {"convert", CONVERT_COMMAND_HELP, RunConvertCommand},
};

}  // namespace

const TilesCommandEntry* FindTilesCommand(const char* word)
{
    for (const TilesCommandEntry& command : TILES_COMMANDS)
        if (std::strcmp(command.name, word) == 0)
            return &command;
    return nullptr;
}

const char* TilesCommandWords()
{
    static const std::string words = [] {
        std::string list;
        const size_t count = std::size(TILES_COMMANDS);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0)
                list += i + 1 == count ? " or " : ", ";
            list += TILES_COMMANDS[i].name;
        }
        return list;
    }();
    return words.c_str();
}

void PrintTilesCommandHelp()
{
    for (const TilesCommandEntry& command : TILES_COMMANDS) {
        if (!command.help)
            continue;
        std::fputc('\n', stdout);
        std::fputs(command.help, stdout);
    }
}
