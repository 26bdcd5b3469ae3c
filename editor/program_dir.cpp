#include "editor/program_dir.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"

namespace {

// The full path of the running program. The DOS runtime put it in the first
// command-line word; a shell here passes whatever was typed ("kelp" found
// through PATH, a relative path), so the kernel is asked first.
std::string ProgramFilePath(const char* firstWord)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute())
        return self.string();
    return firstWord ? firstWord : "";
}

}  // namespace

int DirectoryOfPath(const char* path, char* dir, int size)
{
    const char* lastSeparator = std::strrchr(path, '/');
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

int SetProgramDir(const char* firstWord)
{
    return DirectoryOfPath(ProgramFilePath(firstWord).c_str(), ProgramDir, PROGRAM_DIR_SIZE);
}
