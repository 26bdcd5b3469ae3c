#include "kelptiles/sheets/tiles_commands.h"

#include "kelptiles/progress_line.h"
#include "kelptiles/tiles_options.h"
#include "kelptiles/tiles_session.h"

int RunSheetCommand(int argc, char** argv)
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
