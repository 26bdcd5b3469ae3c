// Snes9x snapshots: the genuine one, gzip'd and plain, an older version made
// from it, and snapshots that hold no colours to read.
#include <functional>

#include "palette_fixtures.h"

namespace {

class Snes9xSnapshotTest : public PaletteReadTest {
protected:
    Bytes genuine = Gunzip(ReadBytes(PaletteFixture("snes9x_cgramtest.000")));
    size_t ppu = Find(genuine, "PPU:002652:");  // the PPU block's header
};

// The PPU block's six length digits.
void SetBlockLength(Bytes& state, size_t header, const char* digits)
{
    Overwrite(state, header + 4, digits);
}

TEST_F(Snes9xSnapshotTest, GenuineSnapshotGivesTheKnownColoursGzippedOrPlain)
{
    for (const auto& [name, bytes] : {std::pair{"genuine.000", ReadBytes(PaletteFixture("snes9x_cgramtest.000"))},
                                      std::pair{"plain.frz", genuine}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Read(PALETTE_KIND_SNES9X, Write(name, bytes)), PALETTE_READ_OK);
        ExpectEntries(KnownColors());
    }
}

// Versions 6 to 10 keep the colours a byte earlier in a block three bytes
// shorter; the first blocks before it may be of any length.
TEST_F(Snes9xSnapshotTest, VersionTenSnapshotGivesTheSameColours)
{
    Bytes older = Snes9xVersion10(genuine);
    // A longer name block moves the PPU block along.
    const Bytes name = Text("NAM:000003:abc");
    older.insert(older.begin() + 14, name.begin(), name.end());

    ASSERT_EQ(Read(PALETTE_KIND_SNES9X, Write("older.001", Gzip(older))), PALETTE_READ_OK);
    ExpectEntries(KnownColors());
}

TEST_F(Snes9xSnapshotTest, BlockLongerThanSixDigitsIsWalkedPast)
{
    // A block written with the "--" form and a big-endian length, before PPU.
    Bytes state = genuine;
    Bytes big = Text("BIG:--");
    const uint32_t length = 1000001;
    for (int shift : {24, 16, 8, 0})
        big.push_back(uint8_t(length >> shift));
    big.push_back(':');
    big.resize(big.size() + length, 0xEE);
    state.insert(state.begin() + 14, big.begin(), big.end());

    ASSERT_EQ(Read(PALETTE_KIND_SNES9X, Write("big.000", Gzip(state))), PALETTE_READ_OK);
    ExpectEntries(KnownColors());
}

TEST_F(Snes9xSnapshotTest, SnapshotWithoutItsColoursIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&, size_t ppu)> damage;
    };
    const Case cases[] = {
        {"no PPU block", [](Bytes& s, size_t at) { s[at + 2] = 'X'; }},
        {"PPU block short", [](Bytes& s, size_t at) { SetBlockLength(s, at, "002651"); }},
        {"PPU block long", [](Bytes& s, size_t at) { SetBlockLength(s, at, "002653"); }},
        {"version 10 with a version 12 block", [](Bytes& s, size_t) { s[12] = '0'; }},
        {"version 5", [](Bytes& s, size_t) { Overwrite(s, 9, "0005"); }},
        {"version not digits", [](Bytes& s, size_t) { s[11] = 'x'; }},
        {"wrong magic", [](Bytes& s, size_t) { s[2] = 'S'; }},
        {"damaged block header", [](Bytes& s, size_t) { s[14 + 3] = '-'; }},
        {"length not digits", [](Bytes& s, size_t) { s[14 + 6] = ' '; }},
        {"ends inside the colours", [](Bytes& s, size_t at) { s.resize(at + 11 + 64 + 300); }},
        {"ends before PPU", [](Bytes& s, size_t at) { s.resize(at); }},
        {"empty", [](Bytes& s, size_t) { s.clear(); }},
        {"a huge block before PPU", [](Bytes& s, size_t) {
             Overwrite(s, 14, "NAM:--\xff\xff\xff\xf0:");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes state = genuine;
        c.damage(state, ppu);
        for (bool packed : {false, true}) {
            EXPECT_EQ(Read(PALETTE_KIND_SNES9X, Write("bad.000", packed ? Gzip(state) : state)),
                      PALETTE_READ_INVALID)
                << (packed ? "gzip'd" : "plain");
            ExpectUnchanged();
        }
    }
}

}  // namespace
