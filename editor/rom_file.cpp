#include "editor/rom_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/rom_mapping.h"
#include "platform/memory.h"

namespace {

char Failure[ROM_PATH_SIZE + 64] = "";
// The file LoadRom read, named from the root: the file dialogs move the
// working folder, and Save must still reach this file.
std::string OpenedFile;

// Says why the ROM could not be loaded, on standard error and for
// RomLoadFailure. 1.
int Say(const char* format, const char* path = "")
{
    std::snprintf(Failure, sizeof Failure, format, path);
    std::fputs(Failure, stderr);
    return 1;
}

int SayNotFound()
{
    return Say("%s: File was not found.\n", RomPath);
}

// The open file's length, or -1.
long FileLength(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

}  // namespace

int LoadRom()
{
    Failure[0] = '\0';
    LoadedRomMapping = RomMapping{};
    OpenedFile.clear();
    // A directory opens for reading here, unlike on DOS; it is no ROM.
    std::error_code error;
    if (!std::filesystem::is_regular_file(RomPath, error))
        return SayNotFound();
    std::FILE* file = std::fopen(RomPath, "rb");
    if (!file)
        return SayNotFound();
    const long length = FileLength(file);
    if (length < 0) {
        std::fclose(file);
        return Say("%s: File could not be read.\n", RomPath);
    }
    // RomSize is a signed 32-bit count: a longer file cannot be held.
    if (length > INT32_MAX ||
        !(RomData = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(length))))) {
        std::fclose(file);
        return Say("Out of memory.\n");
    }
    RomSize = static_cast<int32_t>(length);
    const size_t got = std::fread(RomData, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (got != static_cast<size_t>(length))
        return Say("%s: File could not be read.\n", RomPath);
    LoadedRomMapping = DetectRomMapping(RomData, RomSize);
    // Where the working folder cannot be told, the path is kept as given.
    const std::filesystem::path absolute = std::filesystem::absolute(RomPath, error);
    OpenedFile = error ? std::string(RomPath) : absolute.string();
    Failure[0] = '\0';
    return 0;
}

const char* RomFilePath()
{
    return OpenedFile.empty() ? RomPath : OpenedFile.c_str();
}

const char* RomLoadFailure()
{
    return Failure;
}
