// What the palette reader tests share: the genuine save states and their
// known colours, gzip both ways, and a palette that shows whether a reader
// touched it.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/palettes/palette_kinds.h"
#include "support/program_run.h"

using Bytes = std::vector<uint8_t>;

inline std::string PaletteFixture(const std::string& name)
{
    return std::string(KELP_SOURCE_DIR) + "/tests/editor/palettes/fixtures/" + name;
}

// The colours every genuine state holds, from the 512 bytes of 15-bit words
// (little-endian) beside them: each five-bit component times eight.
inline std::vector<PaletteEntry> KnownColors()
{
    const Bytes words = ReadBytes(PaletteFixture("cgramtest.expected.bin"));
    EXPECT_EQ(words.size(), 512u);
    std::vector<PaletteEntry> colors(256);
    for (size_t i = 0; i < colors.size() && 2 * i + 1 < words.size(); ++i) {
        const unsigned word = words[2 * i] | words[2 * i + 1] << 8;
        colors[i] = {.blue = uint8_t((word >> 10 & 31) * 8), .green = uint8_t((word >> 5 & 31) * 8),
                     .red = uint8_t((word & 31) * 8), .reserved = 0};
    }
    return colors;
}

// The whole of a gzip stream (one member), or nothing when it is damaged.
inline Bytes Gunzip(const Bytes& packed)
{
    z_stream zlib{};
    EXPECT_EQ(inflateInit2(&zlib, 15 + 16), Z_OK);
    Bytes plain;
    uint8_t block[1 << 16];
    zlib.next_in = const_cast<uint8_t*>(packed.data());
    zlib.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        zlib.next_out = block;
        zlib.avail_out = sizeof block;
        status = inflate(&zlib, Z_NO_FLUSH);
        plain.insert(plain.end(), block, block + (sizeof block - zlib.avail_out));
    }
    inflateEnd(&zlib);
    EXPECT_EQ(status, Z_STREAM_END);
    return status == Z_STREAM_END ? plain : Bytes{};
}

inline Bytes Gzip(const Bytes& plain)
{
    z_stream zlib{};
    EXPECT_EQ(deflateInit2(&zlib, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes packed(deflateBound(&zlib, plain.size()));
    zlib.next_in = const_cast<uint8_t*>(plain.data());
    zlib.avail_in = static_cast<uInt>(plain.size());
    zlib.next_out = packed.data();
    zlib.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&zlib, Z_FINISH), Z_STREAM_END);
    packed.resize(zlib.total_out);
    deflateEnd(&zlib);
    return packed;
}

inline Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A string literal whole, NUL bytes and all.
template <size_t N>
std::string Literal(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// Puts `text` over the bytes from `at` on.
inline void Overwrite(Bytes& bytes, size_t at, const std::string& text)
{
    ASSERT_LE(at + text.size(), bytes.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Where `needle` first stands in `haystack`; fails the test when nowhere.
inline size_t Find(const Bytes& haystack, const std::string& needle)
{
    auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    EXPECT_NE(at, haystack.end()) << needle;
    return static_cast<size_t>(at - haystack.begin());
}

// A palette of a pattern no file here holds, so any entry a reader touched
// shows; and the files of a test in a scratch folder.
class PaletteReadTest : public ::testing::Test {
protected:
    PaletteReadTest()
    {
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            palette[i] = {.blue = uint8_t(i * 7 + 1), .green = uint8_t(i ^ 0xA5), .red = uint8_t(250 - i),
                          .reserved = 0x5C};
        std::memcpy(original, palette, sizeof palette);
    }

    // Writes `bytes` into the scratch folder as `name`; its path.
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = scratch / name;
        WriteBytes(path, bytes);
        return path;
    }

    PaletteReadResult Read(PaletteKind kind, const std::string& path)
    {
        return ReadPaletteOfKind(kind, path.c_str(), palette);
    }

    // Entries [first, first + count) hold `colors`, every other one is as it was.
    void ExpectEntries(const std::vector<PaletteEntry>& colors, int first = 0) const
    {
        for (int i = 0; i < PALETTE_ENTRIES; ++i) {
            const bool covered = i >= first && i < first + static_cast<int>(colors.size());
            const PaletteEntry& want = covered ? colors[i - first] : original[i];
            const PaletteEntry& got = palette[i];
            ASSERT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue &&
                        got.reserved == want.reserved)
                << "entry " << i << ": " << int(got.red) << ' ' << int(got.green) << ' ' << int(got.blue) << ' '
                << int(got.reserved) << ", wanted " << int(want.red) << ' ' << int(want.green) << ' '
                << int(want.blue) << ' ' << int(want.reserved);
        }
    }

    void ExpectUnchanged() const { ExpectEntries({}); }

    ScratchFolder scratch;
    Palette palette;
    Palette original;
};
