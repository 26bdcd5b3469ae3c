// Replays the fuzzer's seed corpus and the inputs it once crashed on through
// the same passes as the fuzz target; the sanitizer build catches any fault.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "builder/builder_memory.h"
#include "fuzz/link_object.h"

namespace {

std::vector<std::filesystem::path> Inputs(const char* folder)
{
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path path = std::filesystem::path(KELP_SOURCE_DIR) / "tests/fuzz" / folder;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            inputs.push_back(entry.path());
    }
    return inputs;
}

TEST(FuzzReplayTest, KeptInputsRunCleanly)
{
    std::vector<std::filesystem::path> inputs = Inputs("corpus");
    ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& input : Inputs("regressions"))
        inputs.push_back(input);
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    long blocks = BuilderBlocksInUse();
    for (const std::filesystem::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        LinkObjectBytes(bytes.data(), bytes.size(), sink);
        EXPECT_EQ(BuilderBlocksInUse(), blocks) << input;
    }
    std::fclose(sink);
}

}  // namespace
