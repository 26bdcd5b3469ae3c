// Replays the picture fuzzer's seed corpus and the inputs it once failed on
// through the same steps as the fuzz target; the sanitizer build catches any
// fault, and a conversion that does not give its picture back fails the
// run. Every seed is a PNG that converts in one format at least.
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/convert_picture_bytes.h"
#include "fuzz/kept_inputs.h"
#include "support/program_run.h"

namespace {

TEST(PictureFuzzReplayTest, KeptInputsRunCleanly)
{
    const std::vector<std::filesystem::path> seeds = KeptInputs("picture_corpus");
    ASSERT_FALSE(seeds.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& seed : seeds) {
        std::vector<uint8_t> bytes = ReadBytes(seed.string());
        EXPECT_GT(ConvertPictureBytes(bytes.data(), bytes.size()), 0) << seed << " converts";
    }
    for (const std::filesystem::path& input : KeptInputs("picture_regressions")) {
        std::vector<uint8_t> bytes = ReadBytes(input.string());
        ConvertPictureBytes(bytes.data(), bytes.size());
    }
}

}  // namespace
