// Replays the codecs' fuzz corpora and the inputs they once failed on
// through the targets' own steps in the ordinary suite, so the sanitizer
// build checks them on every run.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/codec_fuzz_steps.h"
#include "fuzz/kept_inputs.h"
#include "support/program_run.h"

namespace {

void Replay(const char* folder, bool (*step)(const uint8_t*, size_t))
{
    for (const std::filesystem::path& input : KeptInputs(folder)) {
        const std::vector<uint8_t> bytes = ReadBytes(input.string());
        EXPECT_TRUE(step(bytes.data(), bytes.size())) << input;
    }
}

TEST(CodecFuzzReplayTest, KeptInputsKeepTheContracts)
{
    ASSERT_FALSE(KeptInputs("codec_unpack_corpus").empty()) << "the seed corpus is missing";
    ASSERT_FALSE(KeptInputs("codec_round_trip_corpus").empty()) << "the seed corpus is missing";
    Replay("codec_unpack_corpus", UnpackFuzzInput);
    Replay("codec_unpack_regressions", UnpackFuzzInput);
    Replay("codec_round_trip_corpus", RoundTripFuzzInput);
    Replay("codec_round_trip_regressions", RoundTripFuzzInput);
}

}  // namespace
