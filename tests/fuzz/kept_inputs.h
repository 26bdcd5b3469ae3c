// The inputs a fuzz target keeps in the tree (its seed corpus, the inputs it
// once failed on), for the tests that replay them in the ordinary suite;
// their bytes are read with ReadBytes (support/program_run.h).
#pragma once
#include <filesystem>
#include <vector>

// The files in tests/fuzz/`folder`, none when it does not exist.
inline std::vector<std::filesystem::path> KeptInputs(const char* folder)
{
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path path = std::filesystem::path(KELP_SOURCE_DIR) / "tests/fuzz" / folder;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            inputs.push_back(entry.path());
    }
    return inputs;
}
