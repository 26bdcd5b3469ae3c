// Every codec's encoder against its decoder: data of every shape the
// formats have commands for (runs, pairs, rising bytes, copies plain,
// inverted, mirrored and backwards, noise), at the lengths where commands
// change form, and at the formats' limits, packs into a stream that
// unpacks back exactly; more than the limit is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/codecs/vector_cases.h"

namespace {

Bytes Repeated(size_t size, uint8_t value) { return Bytes(size, value); }

Bytes Pairs(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = i % 2 ? 0x34 : 0x12;
    return bytes;
}

Bytes Rising(size_t size, uint8_t first)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// A stretch of noise followed by itself made over, as the formats' special
// copies make it.
enum Remake { SAME, INVERTED, MIRRORED, BACKWARDS };

Bytes NoiseAndRemade(size_t size, Remake remake)
{
    Bytes bytes = Noise(size, 9);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = remake == BACKWARDS ? bytes[size - 1 - i] : bytes[i];
        bytes.push_back(remake == INVERTED ? uint8_t(b ^ 0xFF) : remake == MIRRORED ? Reversed(b) : b);
    }
    return bytes;
}

Bytes Concatenated(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Shape {
    const char* name;
    Bytes bytes;
};

std::vector<Shape> Shapes()
{
    return {
        {"nothing", {}},
        {"one byte", {0x41}},
        {"two bytes", {0x41, 0x42}},
        {"runs at the short form's end", Concatenated({Repeated(31, 1), Repeated(32, 2), Repeated(33, 3)})},
        {"runs at the long form's end", Concatenated({Repeated(1024, 4), Repeated(1025, 5), Repeated(2049, 6)})},
        {"pairs", Pairs(2050)},
        {"rising", Rising(700, 0xF0)},
        {"noise", Noise(5000, 1)},
        {"noise of four values", Noise(3000, 2, 4)},
        {"noise then itself", NoiseAndRemade(600, SAME)},
        {"noise then inverted", NoiseAndRemade(600, INVERTED)},
        {"noise then mirrored", NoiseAndRemade(600, MIRRORED)},
        {"noise then backwards", NoiseAndRemade(600, BACKWARDS)},
        {"tiles", ReadVector("inputs/tiles_snes4bpp.bin")},
        {"a long run after noise", Concatenated({Noise(5000, 3), Repeated(70000, 0)})},
    };
}

TEST(CodecRoundTripTest, EveryShapePacksAndUnpacksBackExactly)
{
    const std::vector<Shape> shapes = Shapes();
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(codec.name) + ": " + shape.name);
            const Bytes& data = shape.bytes;
            if (data.size() > codec.limit)
                continue;
            int error = CODEC_NO_MEMORY;
            const Bytes packed = PackBytes(codec, data, {}, &error);
            ASSERT_EQ(error, CODEC_OK);
            EXPECT_LE(packed.size(), PackedBound(data.size()));
            const Unpacked unpacked = UnpackBytes(codec, packed, OptionsFor(codec, data.size()));
            ASSERT_EQ(unpacked.result.error, CODEC_OK) << CodecErrorText(unpacked.result.error) << " at "
                                                       << unpacked.result.at;
            EXPECT_EQ(unpacked.bytes, data);
            EXPECT_EQ(unpacked.result.read, packed.size());
            EXPECT_EQ(unpacked.result.warnings, 0u);
        }
    }
}

// The formats' own copies earn their keep: the second half costs a copy
// command, not its bytes.
struct CopyUse {
    const char* codec;
    Remake remake;
};

constexpr CopyUse COPY_USES[] = {
    {"lz2", SAME},     {"lz1", SAME},         {"lz5", SAME},       {"lz5", INVERTED},
    {"hal", SAME},     {"hal", MIRRORED},     {"hal", BACKWARDS},  {"lzss", SAME},
    {"gba-lz10", SAME}, {"gba-lz11", SAME},
};

TEST(CodecRoundTripTest, TheFormatsSpecialCopiesAreUsed)
{
    for (const CopyUse& use : COPY_USES) {
        SCOPED_TRACE(std::string(use.codec) + " " + std::to_string(use.remake));
        const Codec& codec = *FindCodec(use.codec);
        const Bytes data = NoiseAndRemade(600, use.remake);
        const Bytes packed = PackBytes(codec, data);
        EXPECT_LT(packed.size(), 600u + 600u / 8 + 200u);
        EXPECT_EQ(UnpackBytes(codec, packed, OptionsFor(codec, data.size())).bytes, data);
    }
}

TEST(CodecRoundTripTest, DataAtTheLimitPacksAndOneByteMoreIsRefused)
{
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        SCOPED_TRACE(codec.name);
        const Bytes atLimit = Concatenated({Noise(codec.limit / 2, 5, 16), Repeated(codec.limit / 2, 7)});
        const Bytes packed = PackBytes(codec, atLimit);
        EXPECT_EQ(UnpackBytes(codec, packed, OptionsFor(codec, atLimit.size())).bytes, atLimit);
        int error = CODEC_OK;
        EXPECT_TRUE(PackBytes(codec, Repeated(codec.limit + 1, 0), {}, &error).empty());
        EXPECT_EQ(error, CODEC_TOO_LARGE);
    }
}

TEST(CodecRoundTripTest, TheNamesAreFoundInAnyCaseAndNoOthers)
{
    EXPECT_EQ(FindCodec("GBA-LZ10"), FindCodec("gba-lz10"));
    EXPECT_NE(FindCodec("hal"), nullptr);
    EXPECT_EQ(FindCodec("konami"), nullptr);
    EXPECT_EQ(FindCodec("lz"), nullptr);
    EXPECT_STREQ(CodecNames(), "lz1, lz2, lz5, hal, lzss, gba-lz10, gba-lz11 or gba-rle");
}

}  // namespace
