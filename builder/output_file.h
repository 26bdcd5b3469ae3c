// The extension file plinker writes, replaced without ever being lost. plinker
// links nothing of kelp, so it keeps its own small copy of kelp's rule for
// replacing a user's file:
//
// The new contents go into a new file beside the real one; every write is
// checked, and only when every byte is written and flushed to disk is the new
// file renamed over the old one, keeping the old file's permission bits. A
// failed link removes the new file, so the old one stays byte for byte as it
// was and no partial file is left. A symbolic link is followed: the file it
// points to is replaced, the link stays a link. Anything that exists and is
// not a regular file (a device, a FIFO) is written straight into.
//
// Implemented in builder/output_file.cpp.
#pragma once
#include <cstdio>
#include <string>

struct OutputFile {
    std::FILE* file = nullptr;  // write the new contents here
    std::string target;         // the file that ends up holding them (links followed)
    std::string partial;        // the new file beside it; empty when writing in place
};

// Opens the new contents of `path`. 0, or the errno value of the failure (a
// file the user may not write, a folder, a missing folder); nothing is left
// open or created then.
int OpenOutputFile(const char* path, OutputFile* output);

// Closes the new contents. With `keep`, flushes and syncs them and renames
// them into place; true when that all succeeded. Without `keep`, or on any
// failure, removes the new file and gives false.
bool CloseOutputFile(OutputFile* output, bool keep);
