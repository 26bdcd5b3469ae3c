#include "kelptiles/tiles_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kelptiles/tiles_messages.h"

int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>* bytes)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return TilesFailure("%s is a folder, not a file.", path);
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return TilesFailure("%s cannot be read (%s).", path, std::strerror(errno));
    bytes->clear();
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes->size() + got > limit) {
            std::fclose(file);
            return TilesFailure("%s is larger than %zu bytes.", path, limit);
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed)
        return TilesFailure("%s cannot be read (%s).", path, std::strerror(EIO));
    return 0;
}
