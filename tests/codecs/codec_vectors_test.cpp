// The codecs against the formats' real tools: every stream of the vectors
// decodes as the games' and the tools' own decoders decode it (strict and
// lenient), our streams of the same inputs decode back and are no larger
// than the smallest stream any tool made (equal to the optimal parse's,
// sfc's, where it is given).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "codecs/snes_lz_chunks.h"
#include "tests/codecs/vector_cases.h"

namespace {

const Codec& CodecOf(const VectorCase& c)
{
    const Codec* codec = FindCodec(c.codec.c_str());
    EXPECT_NE(codec, nullptr) << c.codec;
    return codec ? *codec : CODECS[0];
}

TEST(CodecVectorsTest, TheVectorsAreThere)
{
    const std::vector<VectorCase> cases = ReadVectorCases();
    EXPECT_GT(cases.size(), 300u);
    for (const VectorCase& c : cases)
        EXPECT_FALSE(ReadVector(c.stream).empty() && c.name != "empty") << c.Label();
}

TEST(CodecVectorsTest, EveryStreamUnpacksAsTheManifestSays)
{
    for (const VectorCase& c : ReadVectorCases()) {
        SCOPED_TRACE(c.Label());
        const Codec& codec = CodecOf(c);
        const Bytes stream = ReadVector(c.stream);
        const Unpacked strict = UnpackBytes(codec, stream, c.options);
        EXPECT_LE(strict.result.read, stream.size());
        if (c.expect != Expect::UNPACKS) {
            EXPECT_NE(strict.result.error, CODEC_OK);
            EXPECT_LE(strict.result.at, stream.size());
        }
        if (c.expect == Expect::REFUSED)
            continue;
        UnpackOptions options = c.options;
        options.lenient |= c.expect == Expect::LENIENT_UNPACKS;
        const Unpacked unpacked = UnpackBytes(codec, stream, options);
        ASSERT_EQ(unpacked.result.error, CODEC_OK) << CodecErrorText(unpacked.result.error);
        EXPECT_EQ(unpacked.bytes, ReadVector(c.expected));
        // What a decoder reads is the block: the end marker included, and
        // for the GBA the padding that some tools add to a word (and a
        // flag byte they write for nothing) left out.
        if (codec.alignment == 1) {
            EXPECT_EQ(unpacked.result.read, stream.size());
        } else {
            EXPECT_LT(stream.size() - unpacked.result.read, 8u);
        }
    }
}

// Why and where each refused corner case is refused: the where is the
// offset in the stream of the command at fault.
struct Refusal {
    const char* codec;
    const char* name;
    int error;
    size_t at;
};

constexpr Refusal REFUSALS[] = {
    {"lz2", "corner_cmd5", CODEC_UNDEFINED_COMMAND, 3},
    {"lz2", "corner_long_cmd7", CODEC_UNDEFINED_COMMAND, 3},
    {"lz2", "corner_copy_unwritten", CODEC_COPY_AHEAD, 2},
    {"lz2", "corner_no_end", CODEC_NO_END, 4},
    {"lz2", "corner_truncated_literal", CODEC_TRUNCATED, 0},
    {"lz5", "corner_rel_dist0", CODEC_DISTANCE_ZERO, 2},
    {"lz5", "corner_rel_before_start", CODEC_COPY_BEFORE_START, 2},
    {"hal", "corner_backward_before_start", CODEC_COPY_BEFORE_START, 2},
    {"hal", "corner_no_end", CODEC_NO_END, 2},
    {"lzss", "corner_prefill_unknown", CODEC_RING_UNKNOWN, 1},
    {"lzss", "corner_truncated_ref", CODEC_TRUNCATED, 3},
    {"gba-lz10", "corner_overrun", CODEC_OVERRUN, 6},
    {"gba-lz10", "corner_before_start", CODEC_COPY_BEFORE_START, 6},
    {"gba-lz10", "corner_truncated", CODEC_NO_END, 8},
    {"gba-rle", "corner_overrun", CODEC_OVERRUN, 4},
    {"gba-rle", "corner_truncated", CODEC_TRUNCATED, 4},
};

TEST(CodecVectorsTest, RefusedCornersSayWhyAndWhere)
{
    const std::vector<VectorCase> cases = ReadVectorCases();
    for (const Refusal& refusal : REFUSALS) {
        SCOPED_TRACE(std::string(refusal.codec) + " " + refusal.name);
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const VectorCase& v) {
            return v.codec == refusal.codec && v.name == refusal.name;
        });
        ASSERT_NE(c, cases.end());
        const Unpacked unpacked = UnpackBytes(CodecOf(*c), ReadVector(c->stream), c->options);
        EXPECT_EQ(unpacked.result.error, refusal.error) << CodecErrorText(unpacked.result.error);
        EXPECT_EQ(unpacked.result.at, refusal.at);
    }
}

TEST(CodecVectorsTest, LenientReadsAreWarnedOf)
{
    for (const VectorCase& c : ReadVectorCases()) {
        if (c.expect != Expect::LENIENT_UNPACKS)
            continue;
        SCOPED_TRACE(c.Label());
        UnpackOptions lenient = c.options;
        lenient.lenient = true;
        EXPECT_NE(UnpackBytes(CodecOf(c), ReadVector(c.stream), lenient).result.warnings, 0u);
    }
    // A copy from distance 1 is good in WRAM, not in VRAM.
    const Unpacked disp1 = UnpackBytes(*FindCodec("gba-lz10"), ReadVector("gba_lz10/corner_disp1.cmp"));
    EXPECT_EQ(disp1.result.error, CODEC_OK);
    EXPECT_EQ(disp1.result.warnings, CODEC_WARN_DISTANCE_ONE);
}

// The smallest streams the tools made of each input, overall and among
// those safe in VRAM (no copy from distance 1), and sfc's.
struct References {
    std::string input;
    size_t smallest = SIZE_MAX;
    size_t smallestVramSafe = SIZE_MAX;
    size_t sfc = 0;
};

std::map<std::pair<std::string, std::string>, References> ReferenceSizes()
{
    std::map<std::pair<std::string, std::string>, References> references;
    for (const VectorCase& c : ReadVectorCases()) {
        if (c.Corner())
            continue;
        References& r = references[{c.codec, c.name}];
        r.input = c.expected;
        const Bytes stream = ReadVector(c.stream);
        r.smallest = std::min(r.smallest, stream.size());
        if (!(UnpackBytes(CodecOf(c), stream, c.options).result.warnings & CODEC_WARN_DISTANCE_ONE))
            r.smallestVramSafe = std::min(r.smallestVramSafe, stream.size());
        if (c.tool == "sfc")
            r.sfc = stream.size();
    }
    return references;
}

TEST(CodecVectorsTest, OurStreamsUnpackBackAndAreAsSmallAsTheSmallestTools)
{
    for (const auto& [key, references] : ReferenceSizes()) {
        SCOPED_TRACE(key.first + " " + key.second);
        const Codec& codec = *FindCodec(key.first.c_str());
        const Bytes input = ReadVector(references.input);
        for (bool vramSafe : {true, false}) {
            const Bytes packed = PackBytes(codec, input, PackOptions{.vramSafe = vramSafe});
            const Unpacked unpacked = UnpackBytes(codec, packed, OptionsFor(codec, input.size()));
            ASSERT_EQ(unpacked.result.error, CODEC_OK);
            EXPECT_EQ(unpacked.bytes, input);
            EXPECT_EQ(unpacked.result.read, packed.size());
            if (vramSafe) {
                EXPECT_EQ(unpacked.result.warnings & CODEC_WARN_DISTANCE_ONE, 0u);
                EXPECT_LE(packed.size(), references.smallestVramSafe);
            } else {
                EXPECT_LE(packed.size(), references.smallest);
            }
            if (references.sfc) {
                EXPECT_EQ(packed.size(), references.sfc);
            }
        }
    }
}

// LC_LZ1 is LC_LZ2 with its copy offsets little-endian: each LC_LZ2 stream,
// its offsets' bytes swapped, is the same block to LC_LZ1's decoder.
Bytes SwapCopyOffsets(Bytes stream)
{
    for (size_t at = 0;;) {
        SnesLzChunk chunk;
        if (ReadSnesLzChunk(stream.data(), stream.size(), at, LZ2_DIALECT, true, &chunk) != CODEC_OK || chunk.end)
            return stream;
        if (chunk.action == LZ_COPY)
            std::swap(stream[chunk.operand], stream[chunk.operand + 1]);
        at = chunk.next;
    }
}

TEST(CodecVectorsTest, Lz1ReadsLz2StreamsWithTheOffsetsSwapped)
{
    const Codec& lz1 = *FindCodec("lz1");
    const Codec& lz2 = *FindCodec("lz2");
    int streams = 0;
    for (const VectorCase& c : ReadVectorCases()) {
        if (c.codec != "lz2" || c.expect == Expect::REFUSED)
            continue;
        SCOPED_TRACE(c.Label());
        const Bytes stream = ReadVector(c.stream);
        UnpackOptions options = c.options;
        options.lenient = c.expect == Expect::LENIENT_UNPACKS;
        const Unpacked lz2Bytes = UnpackBytes(lz2, stream, options);
        const Unpacked lz1Bytes = UnpackBytes(lz1, SwapCopyOffsets(stream), options);
        ASSERT_EQ(lz1Bytes.result.error, CODEC_OK);
        EXPECT_EQ(lz1Bytes.bytes, lz2Bytes.bytes);
        EXPECT_EQ(lz1Bytes.result.read, stream.size());
        ++streams;
    }
    EXPECT_GT(streams, 20);
}

}  // namespace
