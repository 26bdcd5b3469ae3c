// Replacing a user's file without ever losing it: every writer of a file the
// user names (the ROM's Save, palette files, PNG pictures, extension tools)
// goes through here.
//
// The new contents go into a new file beside the real one
// (platform/files/partial_files.h: unnamed while it is written, where the
// file system allows); every write is checked, the new file is flushed to
// disk and then renamed over the old one in one step, keeping the old
// file's permission bits. Any failure leaves the old file byte for byte as
// it was and removes the new one; no new file outlives the replacement, and
// those that killed processes left beside it are removed. A symbolic link is
// followed: the file it points to is replaced, the link stays a link.
//
// Two files are written where they stand instead:
// - anything that exists and is not a regular file (a device, a FIFO), as a
//   shell's redirection would, but without waiting: a FIFO that no one
//   reads is ENXIO at once;
// - a regular file the user may write in a folder that takes no new file
//   (the new file refused with EACCES, EPERM or EROFS), as the file was
//   always saved before: its old bytes are read first and kept until the
//   new ones and their flush have succeeded; a failure part-way writes the
//   old bytes back.
//
// Routines return 0 or an errno value; nothing here raises library errors,
// so callers word their own messages (LastReplaceOutcome says how the last
// replacement went).
// Implemented in platform/files/file_replace.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files/partial_files.h"

// Flags of BeginFileReplacement.
constexpr int REPLACE_EXISTING_ONLY = 1;  // a missing file is ENOENT, nothing is created

// How the new contents reach the file.
enum ReplaceWay {
    REPLACE_BESIDE,    // a new file beside it, renamed over it once whole
    REPLACE_IN_PLACE,  // the file itself, its folder taking no new file; old bytes kept
    REPLACE_DEVICE,    // a device or a FIFO, written where it stands
};

struct FileReplacement {
    std::FILE* file = nullptr;  // write the new contents here
    std::string target;         // the file that ends up holding them (links followed)
    ReplaceWay way = REPLACE_BESIDE;
    PartialFile partial;        // the new file beside it (REPLACE_BESIDE)
    uint8_t* oldBytes = nullptr;  // what the file held (REPLACE_IN_PLACE)
    std::size_t oldSize = 0;
    int error = 0;  // the first failure of the writes, kept for Finish
};

// How the last replacement ended: its failure (0 for none), the way it
// wrote, and, for a failure in place, whether the old bytes could not be
// put back (the file then holds part of the new contents).
struct ReplaceOutcome {
    int error = 0;
    ReplaceWay way = REPLACE_BESIDE;
    bool damaged = false;
};

// Opens the new contents of `path`. A file the user may not write (as the
// system's access check says) is EACCES, though the rename alone would get
// past it. On failure nothing is left open or created.
int BeginFileReplacement(const char* path, int flags, FileReplacement* replacement);

// Writes `size` bytes, remembering the first failure (the rest then do
// nothing). 0 or the failure.
int WriteReplacementBytes(FileReplacement* replacement, const void* data, std::size_t size);

// Flushes, syncs, closes and renames the new file into place; on any failure
// (including one remembered from the writes) removes it instead, so the old
// file is untouched (in place: the old bytes are written back). 0 or the
// failure.
int FinishFileReplacement(FileReplacement* replacement);

// Gives up: closes and removes the new file (in place: writes the old bytes
// back); the old file is as it was.
void AbandonFileReplacement(FileReplacement* replacement);

// The whole cycle for contents held in memory. 0 or the failure.
int ReplaceFileContents(const char* path, int flags, const void* data, std::size_t size);

// The last replacement's ending, begun or finished (none yet: no failure).
ReplaceOutcome LastReplaceOutcome();
