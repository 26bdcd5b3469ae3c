// kelptiles: tiles of a ROM to an indexed PNG and back, in every format
// kelp knows, from the command line and without a window.
//
//   kelptiles export ROM PNG [options]
//   kelptiles import ROM PNG [options]
//   kelptiles unpack ROM OUT --compression NAME --offset N [--size N]
//   kelptiles pack IN OUT --compression NAME
//   kelptiles scan ROM --compression NAME [--min-size N]
//   kelptiles --help                     (or -h: the help, status 0)
//   kelptiles --version                  ("kelptiles" and the release, status 0)
//
// Exit status 0 after a whole export or import (or a dry run), 1 after a
// failure (the ROM is then as it was, and no picture was written), 2 for a
// command line it cannot take.
#include "kelptiles/tiles_program.h"

int main(int argc, char** argv)
{
    return RunKelptiles(argc, argv);
}
