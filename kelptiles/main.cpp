// kelptiles: tiles of a ROM to an indexed PNG and back, in every format
// kelp knows, from the command line and without a window.
//
//   kelptiles export ROM PNG [options]
//   kelptiles import ROM PNG [options]
//   kelptiles --help                     (or -h: the help, status 0)
//
// Exit status 0 after a whole export or import (or a dry run), 1 after a
// failure (the ROM is then as it was, and no picture was written), 2 for a
// command line it cannot take.
#include "kelptiles/progress_line.h"
#include "kelptiles/tiles_commands.h"
#include "kelptiles/tiles_options.h"
#include "kelptiles/tiles_session.h"

int main(int argc, char** argv)
{
    TilesOptions options;
    if (int status = ReadTilesOptions(argc, argv, &options); status != 0)
        return status < 0 ? 0 : status;
    StartProgress();
    int status = StartTilesSession(options, argv[0]);
    if (status == 0)
        status = options.command == TILES_EXPORT ? ExportTiles(options) : ImportTiles(options);
    EndProgress();
    StopTilesSession();
    return status;
}
