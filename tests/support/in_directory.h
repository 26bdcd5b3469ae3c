// Runs part of a test in another working directory, and returns to the one
// it left however the part ends.
#pragma once
#include <filesystem>

class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& directory) : back_(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~InDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(back_, ignored);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path back_;
};
