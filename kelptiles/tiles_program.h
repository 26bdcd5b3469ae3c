// The whole of kelptiles as one call, for main and for the benchmark that
// times it in one process: the command line, the session, the command.
//
// Implemented in kelptiles/tiles_program.cpp.
#pragma once

// The exit status: 0 after a whole export or import (or a dry run, or the
// help), TILES_FAILED after a failure (the ROM is then as it was, and no
// picture was written), TILES_MISUSE for a command line it cannot take.
int RunKelptiles(int argc, char** argv);
