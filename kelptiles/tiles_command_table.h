// kelptiles' commands: the first word of the command line chooses one. Each
// entry reads the rest of the command line itself, so a command's options
// are its own; export and import share theirs (kelptiles/tiles_options.h).
// A new command is one entry in the table and its own files beside it.
//
// Implemented in kelptiles/tiles_command_table.cpp.
#pragma once

struct TilesCommandEntry {
    const char* name;  // the command's word
    // What `kelptiles --help` prints for it after the shared help of export
    // and import: its usage lines and what it does, each line ending in
    // "\n"; null for the commands the shared help already covers.
    const char* help;
    // Runs the whole command. argv[0] is the program word, argv[1] the
    // command's word. Gives the exit status: 0, TILES_FAILED or TILES_MISUSE
    // after saying why (kelptiles/tiles_messages.h).
    int (*run)(int argc, char** argv);
};

// The entry whose word is `word`; null when there is none.
const TilesCommandEntry* FindTilesCommand(const char* word);

// The commands' words for a message: "export, import or scene".
const char* TilesCommandWords();

// The help of the commands beyond export and import, on standard output.
void PrintTilesCommandHelp();
