// What the decoders do with blocks that are not blocks: every cut short
// stream is refused, a block that runs off the ROM's end is refused, noise
// at every offset of a ROM is taken or refused without reading past the ROM
// or writing past the room given, and a block larger than that room is
// refused before anything past it is written. The sanitizer build sees
// every byte read or written out of place.
#include <gtest/gtest.h>

#include <random>

#include "tests/codecs/vector_cases.h"

namespace {

// Each format's stream of the tile vector.
Bytes TilesStream(const Codec& codec, Bytes* tiles)
{
    *tiles = ReadVector("inputs/tiles_snes4bpp.bin");
    return PackBytes(codec, *tiles);
}

TEST(CodecBadInputTest, EveryStreamCutShortIsRefused)
{
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        SCOPED_TRACE(codec.name);
        Bytes tiles;
        const Bytes stream = TilesStream(codec, &tiles);
        for (size_t length = 0; length < stream.size(); ++length) {
            // Exactly `length` bytes, so a read past them is seen.
            const Bytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(length));
            const Unpacked unpacked = UnpackBytes(codec, cut, OptionsFor(codec, tiles.size()));
            ASSERT_NE(unpacked.result.error, CODEC_OK) << length;
            ASSERT_LE(unpacked.result.read, length);
            ASSERT_LE(unpacked.result.at, length);
        }
    }
}

TEST(CodecBadInputTest, ABlockRunningOffTheRomsEndIsRefused)
{
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        SCOPED_TRACE(codec.name);
        Bytes tiles;
        const Bytes stream = TilesStream(codec, &tiles);
        // The ROM ends ten bytes before the block does.
        Bytes rom = Noise(4096, 3);
        rom.insert(rom.end(), stream.begin(), stream.end() - 10);
        const Unpacked unpacked =
            UnpackBytes(codec, Bytes(rom.begin() + 4096, rom.end()), OptionsFor(codec, tiles.size()));
        EXPECT_TRUE(unpacked.result.error == CODEC_NO_END || unpacked.result.error == CODEC_TRUNCATED)
            << CodecErrorText(unpacked.result.error);
    }
}

TEST(CodecBadInputTest, NoiseAtEveryOffsetOfARomStaysInBounds)
{
    const Bytes rom = Noise(1 << 20, 5);
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        SCOPED_TRACE(codec.name);
        Bytes out(codec.limit);
        // An LZSS ring full of zeros reads as anything; a short size keeps
        // each offset's work small.
        const UnpackOptions options = OptionsFor(codec, 64);
        int accepted = 0;
        for (size_t offset = 0; offset < rom.size(); ++offset) {
            UnpackResult result;
            const int error =
                codec.unpack(rom.data() + offset, rom.size() - offset, out.data(), out.size(), options, &result);
            ASSERT_EQ(error, result.error);
            ASSERT_LE(result.read, rom.size() - offset);
            ASSERT_LE(result.size, codec.limit);
            accepted += error == CODEC_OK;
        }
        // Noise is seldom a block, but LZSS at a known size and the GBA's
        // RLE, which have no wrong commands, take it.
        if (!codec.needsSize && std::string(codec.name) != "gba-rle") {
            EXPECT_LT(accepted, int(rom.size() / 100));
        }
    }
}

TEST(CodecBadInputTest, ABlockLargerThanTheRoomGivenIsRefusedUntouched)
{
    for (int c = 0; c < CODEC_COUNT; ++c) {
        const Codec& codec = CODECS[c];
        SCOPED_TRACE(codec.name);
        Bytes tiles;
        const Bytes stream = TilesStream(codec, &tiles);
        constexpr size_t ROOM = 1000, GUARD = 64;
        Bytes out(ROOM + GUARD, 0xA5);
        UnpackResult result;
        codec.unpack(stream.data(), stream.size(), out.data(), ROOM, OptionsFor(codec, tiles.size()), &result);
        EXPECT_EQ(result.error, CODEC_TOO_LARGE);
        EXPECT_LE(result.size, ROOM);
        for (size_t i = ROOM; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xA5) << i;
    }
}

TEST(CodecBadInputTest, LzssWithoutItsSizeIsRefused)
{
    const Codec& lzss = *FindCodec("lzss");
    const Unpacked unpacked = UnpackBytes(lzss, Bytes{0xFF, 1, 2, 3});
    EXPECT_EQ(unpacked.result.error, CODEC_SIZE_NEEDED);
}

TEST(CodecBadInputTest, GbaHeadersOfOtherTypesOrPastTheLimitAreRefused)
{
    const struct {
        const char* codec;
        Bytes header;
        int error;
    } cases[] = {
        {"gba-lz10", {0x11, 0x10, 0, 0}, CODEC_BAD_HEADER},
        {"gba-lz11", {0x10, 0x10, 0, 0}, CODEC_BAD_HEADER},
        {"gba-rle", {0x31, 0x10, 0, 0}, CODEC_BAD_HEADER},
        {"gba-lz10", {0x10, 0x01, 0x00, 0x04}, CODEC_TOO_LARGE},  // 256 KiB and one
        {"gba-rle", {0x30, 0, 0}, CODEC_TRUNCATED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        const Unpacked unpacked = UnpackBytes(*FindCodec(c.codec), c.header);
        EXPECT_EQ(unpacked.result.error, c.error);
        EXPECT_EQ(unpacked.result.at, 0u);
    }
}

}  // namespace
