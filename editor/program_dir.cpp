/*
 * Splits a path at its last slash, and fills ProgramDir with the directory half of what
 * ProgramFilePath returns.
 */
#include "editor/program_dir.h"

#include <cstring>

#include "editor/editor_state.h"
#include "platform/program_file.h"

int DirectoryOfPath(const char* path, char* dir, int size)
{
    const char* lastSeparator = std::strrchr(path, '/');
    // The slash is counted in: "roms/a.smc" gives 5, which needs a size of at least 6 with the
    // NUL.
    const size_t length = lastSeparator ? static_cast<size_t>(lastSeparator - path) + 1 : 0;
    if (size <= 0)
        return -1;
    if (length >= static_cast<size_t>(size)) {
        dir[0] = '\0';
        return -1;
    }
    std::memcpy(dir, path, length);
    dir[length] = '\0';
    return 0;
}

const char* FileNameOfPath(const char* path)
{
    const char* lastSeparator = std::strrchr(path, '/');
    return lastSeparator ? lastSeparator + 1 : path;
}

int SetProgramDir(const char* firstWord)
{
    return DirectoryOfPath(ProgramFilePath(firstWord).c_str(), ProgramDir, PROGRAM_DIR_SIZE);
}
