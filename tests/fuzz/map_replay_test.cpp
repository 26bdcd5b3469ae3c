// Replays the map fuzzer's seed corpus and the inputs it once failed on
// through the same checks as the fuzz target; the sanitizer build catches
// any fault. Every seed is a layer's map of a scene ROM.
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/kept_inputs.h"
#include "fuzz/read_map_bytes.h"
#include "support/program_run.h"

namespace {

TEST(MapFuzzReplayTest, KeptInputsRunCleanly)
{
    const std::vector<std::filesystem::path> seeds = KeptInputs("map_corpus");
    ASSERT_FALSE(seeds.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& seed : seeds) {
        std::vector<uint8_t> bytes = ReadBytes(seed.string());
        EXPECT_TRUE(ReadMapBytes(bytes.data(), bytes.size())) << seed << " names a map";
    }
    for (const std::filesystem::path& input : KeptInputs("map_regressions")) {
        std::vector<uint8_t> bytes = ReadBytes(input.string());
        ReadMapBytes(bytes.data(), bytes.size());
    }
}

}  // namespace
