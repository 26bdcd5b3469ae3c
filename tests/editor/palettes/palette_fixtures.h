// What the palette reader tests share: the genuine save states and their
// known colours, gzip both ways, and a palette that shows whether a reader
// touched it.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// The genuine version 12 snapshot (unpacked) as version 10 writes it: the
// version digits changed, the PPU block without its byte 63 and 2649 bytes
// long (the three bytes that version 11 added are gone).
inline Bytes Snes9xVersion10(const Bytes& version12)
{
    Bytes older = version12;
    Overwrite(older, 9, "0010");
    const size_t header = Find(older, "PPU:002652:"), block = header + 11;
    older.erase(older.begin() + static_cast<std::ptrdiff_t>(block + 63));
    older.erase(older.begin() + static_cast<std::ptrdiff_t>(block + 2649),
                older.begin() + static_cast<std::ptrdiff_t>(block + 2651));
    Overwrite(older, header + 4, "002649");
    return older;
}

// Where the snes_faust module's CGRAM variable has its name in a Mednafen
// state (other variables' names begin the same).
inline size_t CgramName(const Bytes& state)
{
    return Find(state, "\x05" "CGRAM") + 1;
}

// A gzip stream of `prefix` and then `unit` again and again, `units` times,
// made without packing more than one unit: after a full flush the packer
// starts afresh, so every unit packs to the same bytes. The stream is never
// finished (a reader must give up long before its end).
inline Bytes GzipBomb(const Bytes& prefix, const Bytes& unit, int units)
{
    z_stream zlib{};
    EXPECT_EQ(deflateInit2(&zlib, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    auto pack = [&](const Bytes& plain) {
        Bytes packed(deflateBound(&zlib, plain.size()) + 64);
        zlib.next_in = const_cast<uint8_t*>(plain.data());
        zlib.avail_in = static_cast<uInt>(plain.size());
        zlib.next_out = packed.data();
        zlib.avail_out = static_cast<uInt>(packed.size());
        EXPECT_EQ(deflate(&zlib, Z_FULL_FLUSH), Z_OK);
        EXPECT_EQ(zlib.avail_in, 0u);
        packed.resize(packed.size() - zlib.avail_out);
        return packed;
    };
    Bytes bomb = pack(prefix);
    const Bytes packedUnit = pack(unit);
    deflateEnd(&zlib);
    bomb.reserve(bomb.size() + packedUnit.size() * static_cast<size_t>(units));
    for (int i = 0; i < units; ++i)
        bomb.insert(bomb.end(), packedUnit.begin(), packedUnit.end());
    return bomb;
}

// A Snes9x snapshot's header, then blocks of a million zero bytes, 2 GiB of
// them, in about 2 MiB.
inline Bytes Snes9xBomb()
{
    Bytes unit = Text("ZER:999989:");
    unit.resize(1000000, 0);
    return GzipBomb(Text("#!s9xsnp:0012\n"), unit, 2048);
}

// 256 colours (or `count`) no two alike in any component, with 0 and 255
// among them.
inline std::vector<PaletteEntry> Spread(int count = PALETTE_ENTRIES)
{
    std::vector<PaletteEntry> colors(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        colors[static_cast<size_t>(i)] = {.blue = uint8_t(255 - i), .green = uint8_t(i * 5 + 3), .red = uint8_t(i),
                                          .reserved = 0};
    return colors;
}

// One "R G B" line a colour, each ended by `end`.
inline std::string ColorLines(const std::vector<PaletteEntry>& colors, const char* end)
{
    std::string lines;
    for (const PaletteEntry& c : colors)
        lines += std::to_string(c.red) + ' ' + std::to_string(c.green) + ' ' + std::to_string(c.blue) + end;
    return lines;
}

// A JASC palette of `colors`, as paint programs write it.
inline std::string Jasc(const std::vector<PaletteEntry>& colors, const char* end = "\r\n")
{
    return std::string("JASC-PAL") + end + "0100" + end + std::to_string(colors.size()) + end +
           ColorLines(colors, end);
}

// A GIMP palette of `colors` as GIMP writes one: a name, the columns, a
// comment, then each colour right-aligned with a name of its own.
inline std::string Gimp(const std::vector<PaletteEntry>& colors)
{
    std::string text = "GIMP Palette\nName: Test\nColumns: 16\n#\n";
    for (size_t i = 0; i < colors.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %zu\n", colors[i].red, colors[i].green,
                      colors[i].blue, i);
        text += line;
    }
    return text;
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
