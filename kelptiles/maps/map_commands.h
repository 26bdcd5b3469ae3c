// kelptiles' map commands: a background map and its tiles at offsets of a
// ROM drawn as one picture and stored back, and a picture turned into
// tiles, map and palette.
//
//   kelptiles map export ROM OUT.png --map OFFSET --tiles OFFSET --format F
//                        [--size 32x32] [--tile16] [--palette FILE] [--rotation N]
//   kelptiles map import ROM PNG (the same options) [--dry-run]
//   kelptiles convert PICTURE.png --format F --tiles OUT.bin --map OUT.map
//                        --palette OUT.cg [--tile-base N] [--row-base R]
//                        [--no-flips] [--transparent RRGGBB]
//   kelptiles convert PICTURE.png --format F --rom ROM --tiles-at OFFSET
//                        --map-at OFFSET --palette-at OFFSET [...]
//
// Implemented in kelptiles/maps/map_command.cpp (export and import's
// command line), map_export.cpp, map_import.cpp and convert_command.cpp.
#pragma once

// The whole command; the exit status (0, TILES_FAILED, TILES_MISUSE).
int RunMapCommand(int argc, char** argv);
int RunConvertCommand(int argc, char** argv);

// What `kelptiles --help` says of each.
extern const char MAP_COMMAND_HELP[];
extern const char CONVERT_COMMAND_HELP[];
