// The DOS directory search over the host's current directory: entries by
// wildcard pattern and attribute, one at a time, as the runtime's find-first
// and find-next calls give them.
//
// Attributes, from what the host says of each entry:
//   01h read-only  the user may not write it (the host's access check)
//   02h hidden     a name starting with a dot, other than "." and ".."
//   04h system     never set here
//   10h directory  a directory (a symbolic link to one counts as one)
//   20h archive    a regular file
// A search finds an entry only when each of its hidden, system and
// directory bits is among the search's attributes; read-only and archive
// never keep an entry out.
//
// Patterns match names as DOS does, without regard to case: "*" any run of
// characters, "?" any one character, every other character itself
// ("*.smc" finds GAME.SMC); a name without a dot also matches as if it
// ended in one, so "*.*" finds every name and "*." those without an
// ending. The root directory holds no "." and "..", as on DOS; every other
// directory does.
//
// Implemented in platform/dos_directory.cpp.
#pragma once
#include <cstdint>

constexpr uint8_t DOS_ATTRIBUTE_READ_ONLY = 0x01;
constexpr uint8_t DOS_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint8_t DOS_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint8_t DOS_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint8_t DOS_ATTRIBUTE_ARCHIVE = 0x20;

// Room for the longest name the host's directories hold, and its NUL.
constexpr int DOS_ENTRY_NAME_SIZE = 256;

struct DirectoryEntry {
    char name[DOS_ENTRY_NAME_SIZE];
    uint8_t attributes;
};

// A search in progress (the DOS transfer area of one search).
struct DirectorySearch {
    void* directory = nullptr;  // the host's open directory
    char pattern[DOS_ENTRY_NAME_SIZE] = "";
    uint8_t attributes = 0;
    bool root = false;  // the directory searched is the root
};

// Starts a search of the current directory for `pattern` with `attributes`
// and gives the first entry found. 0, or -1 when nothing is found (the
// directory cannot be read, the pattern is longer than a name); the search
// is then over.
int FindFirstEntry(const char* pattern, uint8_t attributes, DirectorySearch* search, DirectoryEntry* entry);
// The next entry: 0, or -1 when there are no more (the search is then over).
int FindNextEntry(DirectorySearch* search, DirectoryEntry* entry);
// Ends a search before its last entry; nothing for one that is over.
void EndEntrySearch(DirectorySearch* search);

// Whether `name` matches `pattern` under the rules above.
bool MatchesDosPattern(const char* name, const char* pattern);
