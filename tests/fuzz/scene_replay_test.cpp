// Replays the scene fuzzer's seed corpus and the inputs it once failed on
// through the same steps as the fuzz target; the sanitizer build catches any
// fault. Every seed is a genuine scene (or one cut down from it) that reads.
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/kept_inputs.h"
#include "fuzz/read_scene_bytes.h"
#include "support/program_run.h"

namespace {

TEST(SceneFuzzReplayTest, KeptInputsRunCleanly)
{
    const std::vector<std::filesystem::path> seeds = KeptInputs("scene_corpus");
    ASSERT_FALSE(seeds.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& seed : seeds) {
        std::vector<uint8_t> bytes = ReadBytes(seed.string());
        EXPECT_EQ(ReadSceneBytes(bytes.data(), bytes.size()), 1) << seed << " reads as one kind";
    }
    for (const std::filesystem::path& input : KeptInputs("scene_regressions")) {
        std::vector<uint8_t> bytes = ReadBytes(input.string());
        ReadSceneBytes(bytes.data(), bytes.size());
    }
}

}  // namespace
