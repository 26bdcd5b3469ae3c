// kelptiles' scene commands: a save state's screen as a picture, and the
// way from a pixel of it to the tile's bytes in the ROM.
//
//   kelptiles scene STATE OUT.png [--layers bg1,bg2,bg3,bg4,obj]
//   kelptiles find ROM --state STATE --at X,Y [--layer L]
//
// Implemented in kelptiles/scenes/scene_command.cpp and find_command.cpp;
// both read the state through kelptiles/scenes/scene_input.cpp.
#pragma once

// The whole command; the exit status (0, TILES_FAILED, TILES_MISUSE).
int RunSceneCommand(int argc, char** argv);
int RunFindCommand(int argc, char** argv);

// What `kelptiles --help` says of each.
extern const char SCENE_COMMAND_HELP[];
extern const char FIND_COMMAND_HELP[];
