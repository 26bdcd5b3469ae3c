#include "kelptiles/tiles_program.h"

#include <cstdio>
#include <cstring>

#include "extformat/release.h"
#include "kelptiles/sheets/tiles_commands.h"
#include "kelptiles/tiles_command_table.h"
#include "kelptiles/tiles_numbers.h"

namespace {

int RunCommand(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kelptiles %s\n", KELP_RELEASE);
        return 0;
    }
    // The help and the misuses of no command or an unknown one are export's
    // and import's reader's to tell.
    if (argc >= 2 && argv[1][0] != '-')
        if (const TilesCommandEntry* command = FindTilesCommand(argv[1]))
            return command->run(argc, argv);
    return RunSheetCommand(argc, argv);
}

}  // namespace

int RunKelptiles(int argc, char** argv)
{
    const int status = RunCommand(argc, argv);
    ForgetSnesOffsets();
    return status;
}
