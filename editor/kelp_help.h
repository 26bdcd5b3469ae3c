// What kelp answers when asked how to use it: `kelp --help` (or -h) prints
// a usage for this system (the synopsis, the keys and the mouse in short,
// the environment variables, where the extensions are looked up), and
// `kelp --version` its version. The design's own usage text stays the
// answer to a command line kelp cannot take (editor/startup.cpp).
// Implemented in editor/kelp_help.cpp.
#pragma once

// The help on standard output. `programDir` is where extlist.txt is looked
// for (ProgramDir), named as it is; empty when the system could not tell.
void PrintKelpHelp(const char* programDir);

// "kelp " and the release (extformat/release.h) on standard output.
void PrintKelpVersion();
