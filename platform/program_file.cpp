/*
 * Reads the /proc/self/exe link; the error_code overload makes a failed read fall back on
 * firstWord, not throw.
 */
#include "platform/program_file.h"

#include <filesystem>
#include <system_error>

std::string ProgramFilePath(const char* firstWord)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute())
        return self.string();
    return firstWord ? firstWord : "";
}
