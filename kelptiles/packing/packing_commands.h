// kelptiles' commands on packed blocks, each an entry of the command table
// (kelptiles/tiles_command_table.cpp) that reads its own command line
// (kelptiles/packing/packing_options.h):
//
//   unpack  the unpacked bytes of the block at an offset of a ROM, into a file
//   pack    a file's bytes packed, into a file
//   scan    the blocks a ROM holds, one line each: offset, packed and unpacked
//           bytes
//
// Each gives the exit status: 0, TILES_FAILED or TILES_MISUSE after saying
// why. Implemented in kelptiles/packing/unpack_command.cpp,
// pack_command.cpp and scan_command.cpp.
#pragma once

int RunUnpackCommand(int argc, char** argv);
int RunPackCommand(int argc, char** argv);
int RunScanCommand(int argc, char** argv);

// What `kelptiles --help` says of each.
extern const char UNPACK_HELP[];
extern const char PACK_HELP[];
extern const char SCAN_HELP[];
