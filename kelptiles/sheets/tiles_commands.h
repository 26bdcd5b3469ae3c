// kelptiles' two commands, run once StartTilesSession has set up the
// editor's state. Each gives the exit status: 0, or TILES_FAILED or
// TILES_MISUSE after saying why.
//
// Implemented in kelptiles/sheets/export_tiles.cpp and kelptiles/sheets/import_tiles.cpp.
#pragma once
#include "kelptiles/tiles_options.h"

// The whole of export or import, or the help: reads the command line,
// starts the session, runs the command and stops the session.
int RunSheetCommand(int argc, char** argv);

// The tiles as an indexed PNG, written beside the PNG's name and renamed
// into place: a failure leaves no file and an older one as it was.
int ExportTiles(const TilesOptions& options);

// The PNG's tiles stored into the ROM, which is written as kelp's Save
// writes it; any refusal or failure leaves the ROM file byte for byte as it
// was. With --dry-run, says what would change and writes nothing.
int ImportTiles(const TilesOptions& options);
