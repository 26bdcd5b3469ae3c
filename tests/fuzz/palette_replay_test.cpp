// Replays the palette fuzzer's seed corpus and the inputs it once failed on
// through the same readers as the fuzz target; the sanitizer build catches
// any fault. Every seed is a sound file of some kind, so the fuzzer starts
// from inputs that reach the colours.
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/kept_inputs.h"
#include "fuzz/read_palette_bytes.h"
#include "support/program_run.h"

namespace {

TEST(PaletteFuzzReplayTest, KeptInputsRunCleanly)
{
    const std::vector<std::filesystem::path> seeds = KeptInputs("palette_corpus");
    ASSERT_FALSE(seeds.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& seed : seeds) {
        std::vector<uint8_t> bytes = ReadBytes(seed.string());
        EXPECT_EQ(ReadPaletteBytes(bytes.data(), bytes.size()), 1) << seed << " reads as one kind";
    }
    for (const std::filesystem::path& input : KeptInputs("palette_regressions")) {
        std::vector<uint8_t> bytes = ReadBytes(input.string());
        ReadPaletteBytes(bytes.data(), bytes.size());
    }
}

}  // namespace
