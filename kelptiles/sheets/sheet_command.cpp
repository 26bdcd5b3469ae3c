#include "kelptiles/sheets/tiles_commands.h"

#include "editor/packed/packed_block.h"
#include "kelptiles/packing/sheet_block.h"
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
    // On a packed block the sheet is its unpacked bytes.
    TilesOptions sheet = options;
    if (status == 0 && options.compression)
        status = OpenSheetBlock(options, &sheet);
    if (status == 0)
        status = sheet.command == TILES_EXPORT ? ExportTiles(sheet) : ImportTiles(sheet);
    ClosePackedBlock();
    EndProgress();
    StopTilesSession();
    return status;
}
