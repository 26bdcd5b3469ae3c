// Replacing a user's file without ever losing it: every writer of a file the
// user names (the ROM's Save, palette files, PNG pictures, extension tools)
// goes through here.
//
// The new contents go into a new file beside the real one; every write is
// checked, the new file is flushed to disk and then renamed over the old one
// in one step, keeping the old file's permission bits. Any failure leaves the
// old file byte for byte as it was and removes the new one. A symbolic link is
// followed: the file it points to is replaced, the link stays a link. Anything
// that exists and is not a regular file (a device, a FIFO) is written straight
// into, without a rename, as a shell's redirection would.
//
// Routines return 0 or an errno value; nothing here raises library errors,
// so callers word their own messages.
// Implemented in platform/files/file_replace.cpp.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Flags of BeginFileReplacement.
constexpr int REPLACE_EXISTING_ONLY = 1;  // a missing file is ENOENT, nothing is created

struct FileReplacement {
    std::FILE* file = nullptr;  // write the new contents here
    std::string target;         // the file that ends up holding them (links followed)
    std::string partial;        // the new file beside it; empty when writing in place
    int error = 0;              // the first failure of the writes, kept for Finish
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
// file is untouched. 0 or the failure.
int FinishFileReplacement(FileReplacement* replacement);

// Gives up: closes and removes the new file; the old one is untouched.
void AbandonFileReplacement(FileReplacement* replacement);

// The whole cycle for contents held in memory. 0 or the failure.
int ReplaceFileContents(const char* path, int flags, const void* data, std::size_t size);
