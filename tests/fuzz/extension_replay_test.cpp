// Replays the extension fuzzer's seed corpus and the inputs it once failed
// on through the same steps as the fuzz target; the sanitizer build catches
// any fault, and nothing may stay allocated after each.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/kept_inputs.h"
#include "fuzz/load_extension.h"
#include "support/program_run.h"

namespace {

TEST(ExtensionFuzzReplayTest, KeptInputsRunCleanly)
{
    std::vector<std::filesystem::path> inputs = KeptInputs("extension_corpus");
    ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
    for (const std::filesystem::path& input : KeptInputs("extension_regressions"))
        inputs.push_back(input);
    ScratchFolder folder;
    const long blocks = LiveAllocations();
    int loaded = 0;
    for (const std::filesystem::path& input : inputs) {
        const std::vector<uint8_t> bytes = ReadBytes(input.string());
        loaded += LoadExtensionBytes(bytes.data(), bytes.size(), (folder / "input.ext").c_str());
        EXPECT_EQ(LiveAllocations(), blocks) << input;
    }
    EXPECT_GE(loaded, 4) << "the seeds are extensions that load";
}

}  // namespace
