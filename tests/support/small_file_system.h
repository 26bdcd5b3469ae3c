// A small file system of its own (tmpfs), for the tests of saving onto a
// full disk: mounted for the test (which needs the administrator's right)
// and taken down after it.
#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& where, const char* options) : where_(where)
    {
        std::filesystem::create_directory(where_);
        error_ = mount("tmpfs", where_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0 ? 0 : errno;
    }
    ~SmallFileSystem()
    {
        if (error_ == 0)
            umount2(where_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    int Error() const { return error_; }

    // Fills what is left with one file, until the file system says it is full.
    bool Fill() const
    {
        FILE* file = std::fopen((where_ / "filler").c_str(), "wb");
        if (!file)
            return false;
        std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
        return true;
    }

private:
    std::filesystem::path where_;
    int error_ = 0;
};
