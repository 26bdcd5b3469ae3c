// The gzip'd save states' way in: damaged streams, members one after
// another, and bombs that unpack to gigabytes, refused within a small
// memory ceiling.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "palette_fixtures.h"

namespace {

using StateInputTest = PaletteReadTest;

const Bytes& GenuineSnapshot()
{
    static const Bytes packed = ReadBytes(PaletteFixture("snes9x_cgramtest.000"));
    return packed;
}

TEST_F(StateInputTest, DamagedGzipStreamIsRefused)
{
    struct Case {
        const char* what;
        size_t at;       // the byte changed, or where the file is cut
        uint8_t orBits;  // 0: cut the file there
    };
    // The snapshot's gzip header keeps the original file name: 36 bytes.
    constexpr size_t DEFLATE_START = 36;
    const Case cases[] = {
        {"an unknown compression method", 2, 0x01},
        {"reserved header flags", 3, 0xE0},
        {"a block of the reserved type", DEFLATE_START, 0x06},
        {"cut inside the header", 20, 0},
        {"cut after the header", DEFLATE_START, 0},
        {"cut before the colours", 300, 0},  // it unpacks to 259 bytes
    };
    ASSERT_EQ(GenuineSnapshot()[DEFLATE_START - 1], 0) << "the name ends there";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(palette, original, sizeof palette);
        Bytes packed = GenuineSnapshot();
        if (c.orBits)
            packed[c.at] |= c.orBits;
        else
            packed.resize(c.at);
        EXPECT_EQ(Read(PALETTE_KIND_SNES9X, Write("damaged.000", packed)), PALETTE_READ_INVALID);
        ExpectUnchanged();
        EXPECT_EQ(Read(PALETTE_KIND_MEDNAFEN, Write("damaged.mca", packed)), PALETTE_READ_INVALID);
        ExpectUnchanged();
    }
}

// gzip allows members one after another, as a stream is read on: the state
// goes on in the next one. Anything else after a member ends the state.
TEST_F(StateInputTest, StateGoesOnInTheNextGzipMember)
{
    const Bytes plain = Gunzip(GenuineSnapshot());
    const size_t split = Find(plain, "PPU:") + 11 + 64 + 100;  // inside the colours
    const Bytes first = Gzip(Bytes(plain.begin(), plain.begin() + split));
    Bytes joined = first;
    const Bytes second = Gzip(Bytes(plain.begin() + split, plain.begin() + split + 4096));
    joined.insert(joined.end(), second.begin(), second.end());
    ASSERT_EQ(Read(PALETTE_KIND_SNES9X, Write("joined.000", joined)), PALETTE_READ_OK);
    ExpectEntries(KnownColors());

    std::memcpy(palette, original, sizeof palette);
    Bytes trailed = first;
    trailed.resize(trailed.size() + 64, 0);
    EXPECT_EQ(Read(PALETTE_KIND_SNES9X, Write("trailed.000", trailed)), PALETTE_READ_INVALID);
    ExpectUnchanged();
}

// The first `count` bytes the stream unpacks to, by zlib alone: proof that
// the bomb is sound that far, so that a refusal is the limit's doing.
bool UnpacksCleanly(const Bytes& packed, uint64_t count)
{
    z_stream zlib{};
    inflateInit2(&zlib, 15 + 16);
    zlib.next_in = const_cast<uint8_t*>(packed.data());
    zlib.avail_in = static_cast<uInt>(packed.size());
    static uint8_t block[1 << 20];
    int status = Z_OK;
    while (status == Z_OK && zlib.total_out < count) {
        zlib.next_out = block;
        zlib.avail_out = sizeof block;
        status = inflate(&zlib, Z_NO_FLUSH);
    }
    inflateEnd(&zlib);
    return status == Z_OK;
}

// Reads `path` as `kind` in a child whose address space may grow by no more
// than `headroom` bytes past what it has mapped already; the result, 100
// when the ceiling could not be set, 101 when the reader ran out of memory,
// or -1 when the child did not end by itself.
int ReadWithinMemoryCeiling(PaletteKind kind, const std::string& path, rlim_t headroom)
{
    pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t ceiling = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + headroom;
        rlimit limit{ceiling, ceiling};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(100);
        // Nothing may go back into the test program from here, not even an
        // exception out of memory.
        try {
            Palette palette;
            _exit(ReadPaletteOfKind(kind, path.c_str(), palette));
        } catch (...) {
            _exit(101);
        }
    }
    return WaitForStatus(child);
}

// 16 MiB past what the test program maps: a quarter of what the reader may
// unpack, so a reader that kept what it skipped could not fit.
constexpr rlim_t MEMORY_HEADROOM = rlim_t{16} << 20;

TEST_F(StateInputTest, GzipBombIsRefusedWithinASmallMemoryCeiling)
{
    const Bytes snes9xBomb = Snes9xBomb();
    // Mednafen: a total near 2 GiB, then zero bytes, which read as one empty
    // section after another.
    Bytes mednafenHeader = Text("MDFNSVST");
    mednafenHeader.resize(32, 0);
    mednafenHeader[17] = 0x09;                           // version 0x900
    Overwrite(mednafenHeader, 20, "\xff\xff\xff\x7f");  // total length
    const Bytes mednafenBomb = GzipBomb(mednafenHeader, Bytes(1 << 20, 0), 2048);

    struct Case {
        const char* name;
        PaletteKind kind;
        const Bytes& bomb;
    };
    for (const Case& c : {Case{"bomb.000", PALETTE_KIND_SNES9X, snes9xBomb},
                          Case{"bomb.mca", PALETTE_KIND_MEDNAFEN, mednafenBomb}}) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bomb.size(), 4u << 20) << "a bomb is small";
        ASSERT_TRUE(UnpacksCleanly(c.bomb, STATE_INFLATE_LIMIT + (1 << 20)));
        const std::string path = Write(c.name, c.bomb);
        EXPECT_EQ(ReadWithinMemoryCeiling(c.kind, path, MEMORY_HEADROOM), PALETTE_READ_INVALID);
    }
    // The same ceiling holds a genuine state's reading.
    EXPECT_EQ(ReadWithinMemoryCeiling(PALETTE_KIND_MEDNAFEN, PaletteFixture("mednafen_snesfaust_autosave.mca"),
                                      MEMORY_HEADROOM),
              PALETTE_READ_OK);
}

// A plain state is bounded alike: one that reaches the colours only past the
// limit is refused, though every byte of it is sound.
TEST_F(StateInputTest, StateWhoseColoursLieBeyondTheLimitIsRefused)
{
    const Bytes plain = Gunzip(GenuineSnapshot());
    const size_t ppu = Find(plain, "PPU:");
    Bytes padded(plain.begin(), plain.begin() + ppu);
    for (uint64_t filled = 0; filled <= STATE_INFLATE_LIMIT; filled += 1000000) {
        const Bytes header = Text("PAD:999989:");
        padded.insert(padded.end(), header.begin(), header.end());
        padded.resize(padded.size() + 999989, 0);
    }
    padded.insert(padded.end(), plain.begin() + ppu, plain.begin() + ppu + 11 + 2652);
    EXPECT_EQ(Read(PALETTE_KIND_SNES9X, Write("far.000", padded)), PALETTE_READ_INVALID);
    ExpectUnchanged();
    // Just within the limit it loads.
    padded.erase(padded.begin() + ppu, padded.begin() + ppu + 2 * 1000000);
    EXPECT_EQ(Read(PALETTE_KIND_SNES9X, Write("near.000", padded)), PALETTE_READ_OK);
    ExpectEntries(KnownColors());
}

}  // namespace
