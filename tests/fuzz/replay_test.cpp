// Replays the fuzzer's seed corpus and the inputs it once crashed on through
// the same passes as the fuzz target; the sanitizer build catches any fault.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "builder/builder_memory.h"
#include "fuzz/kept_inputs.h"
#include "fuzz/link_object.h"
#include "support/program_run.h"

namespace {

TEST(FuzzReplayTest, KeptInputsRunCleanly)
{
    std::vector<std::filesystem::path> inputs = KeptInputs("corpus");
    ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& input : KeptInputs("regressions"))
        inputs.push_back(input);
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    long blocks = BuilderBlocksInUse();
    for (const std::filesystem::path& input : inputs) {
        std::vector<uint8_t> bytes = ReadBytes(input.string());
        LinkObjectBytes(bytes.data(), bytes.size(), sink);
        EXPECT_EQ(BuilderBlocksInUse(), blocks) << input;
    }
    std::fclose(sink);
}

}  // namespace
