#include "editor/rom_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/editor_state.h"
#include "platform/memory.h"

namespace {

int SayNotFound()
{
    std::fprintf(stderr, "%s: File was not found.\n", RomPath);
    return 1;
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
        std::fprintf(stderr, "%s: File could not be read.\n", RomPath);
        return 1;
    }
    // RomSize is a signed 32-bit count: a longer file cannot be held.
    if (length > INT32_MAX ||
        !(RomData = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(length))))) {
        std::fclose(file);
        std::fputs("Out of memory.\n", stderr);
        return 1;
    }
    RomSize = static_cast<int32_t>(length);
    const size_t got = std::fread(RomData, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (got != static_cast<size_t>(length)) {
        std::fprintf(stderr, "%s: File could not be read.\n", RomPath);
        return 1;
    }
    return 0;
}
