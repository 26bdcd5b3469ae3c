// The file list: a directory read into FileList, its subdirectories first
// and then the files that match a list of wildcard patterns, each group
// sorted by name without regard to case; with the current directory and the
// drives, which the file selectors (gfx/gui/file_selector.h) browse.
//
// Names are kept whole, however long the host's names are, so a listed
// entry always opens; the selectors cut only what they show.
//
// Implemented in gfx/gui/file_list.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dos_directory.h"
#include "platform/dos_drives.h"

constexpr int FILE_ENTRY_NAME_SIZE = DOS_ENTRY_NAME_SIZE;

struct FileEntry {
    char name[FILE_ENTRY_NAME_SIZE];  // as the directory search gives it
    uint32_t attrib;                  // DOS attributes (platform/dos_directory.h)
};

// FileList starts with room for this many entries and grows by as many.
constexpr int32_t FILE_LIST_STEP = 1024;

// The list of the selector that runs (one at a time); null between selectors.
extern FileEntry* FileList;
extern int32_t FileListCapacity;  // entries FileList has room for

// The current directory as the host gives it, refreshed by the selectors
// after every change of directory or drive. Room for the longest path.
constexpr int CURRENT_DIR_SIZE = 4096;
extern char CurrentDir[CURRENT_DIR_SIZE];

// The drives ListDrives found, as drive numbers (0 = A:).
extern uint8_t DriveList[DOS_DRIVE_COUNT];

// Room for CurrentDir, "/" and a name: what a chosen file's path can take.
constexpr size_t CHOSEN_PATH_SIZE = CURRENT_DIR_SIZE + 1 + FILE_ENTRY_NAME_SIZE;

// FileList with room for FILE_LIST_STEP entries, zeroed. 0, or -1 after
// "Can't allocate memory for FileList." (ERROR_MEMORY).
int32_t AllocateFileList();
// Frees FileList; nothing when there is none.
void FreeFileList();

// Reads the current directory into CurrentDir ("." when the host cannot
// tell it: the directory was removed, or its path is too long).
void ReadCurrentDir();

// Bit d set for each drive d that can be made current (tried one by one;
// the current drive is current again afterwards).
uint32_t GetDriveMask();
// The drives of GetDriveMask, ascending, into `drives`; how many.
int32_t ListDrives(uint8_t* drives);

// The order of the list: names compared byte by byte with A-Z folded to
// a-z. Negative, zero or positive, for qsort.
int CompareFileEntries(const void* a, const void* b);

// Fills FileList from the current directory: the subdirectories ("." and
// ".." first), sorted, then every file that matches one of `patterns`
// (separated by ";", empty ones skipped), all patterns sorted together; a
// file two patterns match is listed twice. The number of entries; -1 after
// "Not enough memory to hold file list." (ERROR_MEMORY) when the list
// cannot grow, or 0 without FileList.
int32_t ReadFileList(const char* patterns);

// What a selector reads when it starts and after every change of directory
// or drive: CurrentDir, then FileList for `patterns`. The entries to show,
// none when the list could not grow.
int32_t ReadShownList(const char* patterns);

// `CurrentDir`, "/" and `name` into `path` of `size` bytes (no second
// slash after a CurrentDir that ends in one, the root). A path that does
// not fit is not cut, which could name another file: `path` is then empty
// and the result false.
bool ComposeChosenPath(const char* name, char* path, size_t size);
// `text` into `buffer` of `size` bytes, whole or (when it does not fit)
// not at all, leaving it empty. False when it did not fit.
bool CopyWhole(const char* text, char* buffer, size_t size);
