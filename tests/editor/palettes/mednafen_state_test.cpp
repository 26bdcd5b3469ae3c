// Mednafen states of both SNES modules: the genuine ones, gzip'd and plain,
// with a preview, big-endian, and states that hold no colours to read.
#include <functional>

#include "palette_fixtures.h"

namespace {

// The order matters: the refusal test takes index 0 as the OmniCat module and index 1 as the one
// with a CGRAM variable.
constexpr const char* MODULES[] = {"mednafen_snes_autosave.mca", "mednafen_snesfaust_autosave.mca"};

// The top byte is widened before its shift, since a byte of 0x80 or more moved up 24 places would
// not fit a signed int; bytes 00 00 00 80 give 0x80000000.
uint32_t Little32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

// Overwrites four bytes in place, low byte first, so no later offset moves. The product binds
// before the shift: the shifts are 0, 8, 16 and 24.
void SetLittle32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> 8 * i);
}

Bytes Genuine(const char* name)
{
    return Gunzip(ReadBytes(PaletteFixture(name)));
}

using MednafenStateTest = PaletteReadTest;

TEST_F(MednafenStateTest, GenuineStatesGiveTheKnownColoursGzippedOrPlain)
{
    for (const char* module : MODULES) {
        for (bool packed : {true, false}) {
            SCOPED_TRACE(std::string(module) + (packed ? " gzip'd" : " plain"));
            const Bytes bytes = packed ? ReadBytes(PaletteFixture(module)) : Genuine(module);
            ASSERT_EQ(Read(PALETTE_KIND_MEDNAFEN, Write("state.mca", bytes)), PALETTE_READ_OK);
            ExpectEntries(KnownColors());
        }
    }
}

// A slot save carries a picture of width x height x 3 bytes before the
// sections, counted in the total length.
TEST_F(MednafenStateTest, SlotSaveWithAPreviewGivesTheSameColours)
{
    for (const char* module : MODULES) {
        SCOPED_TRACE(module);
        Bytes state = Genuine(module);
        const uint32_t width = 256, height = 224;
        // The picture goes in right behind the 32-byte header, so the length, width and height
        // fields at 20, 24 and 28 keep their places. It is 256 x 224 x 3 = 172032 bytes.
        state.insert(state.begin() + 32, width * height * 3, 0x42);
        SetLittle32(state, 20, Little32(state, 20) + width * height * 3);
        SetLittle32(state, 24, width);
        SetLittle32(state, 28, height);
        ASSERT_EQ(Read(PALETTE_KIND_MEDNAFEN, Write("slot.mc0", Gzip(state))), PALETTE_READ_OK);
        ExpectEntries(KnownColors());
    }
}

// Bit 31 of the length says the variables are big-endian: the colour memory
// then holds each word high byte first.
TEST_F(MednafenStateTest, BigEndianStateGivesTheSameColours)
{
    Bytes state = Genuine("mednafen_snesfaust_autosave.mca");
    SetLittle32(state, 20, Little32(state, 20) | 0x80000000);
    // Past the five letters of the name and the four-byte size lie the 512 colour bytes. Only
    // these are swapped; the size stays little-endian.
    const size_t colors = CgramName(state) + 5 + 4;
    for (size_t i = 0; i < 512; i += 2)
        std::swap(state[colors + i], state[colors + i + 1]);
    ASSERT_EQ(Read(PALETTE_KIND_MEDNAFEN, Write("be.mca", state)), PALETTE_READ_OK);
    ExpectEntries(KnownColors());
}

TEST_F(MednafenStateTest, StateWithoutItsColoursIsRefused)
{
    struct Case {
        const char* what;
        const char* module;
        // Edits a fresh unpacked copy in place, before any packing.
        std::function<void(Bytes&)> damage;
    };
    const char* snes = MODULES[0];
    const char* faust = MODULES[1];
    // Offsets used below: 16 is the version, 20 the total length, and 32 + 32 the first section's
    // size, behind the header and a 32-byte section name.
    const Case cases[] = {
        {"no OmniCat variable", snes, [](Bytes& s) { s[Find(s, "OmniCat") + 6] = 'x'; }},
        {"no DATA section", snes, [](Bytes& s) { s[Find(s, "DATA")] = 'd'; }},
        {"OmniCat of another version", snes, [](Bytes& s) { s[Find(s, "BST1") + 4] = 5; }},
        {"OmniCat not a BST1 blob", snes, [](Bytes& s) { s[Find(s, "BST1") + 3] = '2'; }},
        {"no CGRAM variable", faust, [](Bytes& s) { s[CgramName(s) + 4] = 'X'; }},
        {"CGRAM of 510 bytes", faust, [](Bytes& s) { SetLittle32(s, CgramName(s) + 5, 510); }},
        {"CGRAM past its section", faust, [](Bytes& s) { SetLittle32(s, CgramName(s) + 5, 0x7FFFFFFF); }},
        {"section past the total", faust, [](Bytes& s) { SetLittle32(s, 32 + 32, 0x00FFFFFF); }},
        {"total length ends before PPU", faust, [](Bytes& s) { SetLittle32(s, 20, uint32_t(Find(s, "PPU"))); }},
        {"ends inside the colours", faust, [](Bytes& s) { s.resize(CgramName(s) + 5 + 4 + 100); }},
        {"version 0x8FF", faust, [](Bytes& s) { SetLittle32(s, 16, 0x8FF); }},
        {"wrong magic", faust, [](Bytes& s) { s[7] = 'X'; }},
        {"preview larger than the state", faust, [](Bytes& s) {
             // Multiplied in 32 bits, these two and the 3 bytes a pixel would wrap round to a
             // picture of just 3 bytes, which would seem to fit.
             SetLittle32(s, 24, 0xFFFFFFFF);
             SetLittle32(s, 28, 0xFFFFFFFF);
         }},
        {"header only", faust, [](Bytes& s) { s.resize(31); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes state = Genuine(c.module);
        c.damage(state);
        // The same damage must be refused on both paths, so a case cannot pass merely because
        // unpacking failed.
        for (bool packed : {false, true}) {
            EXPECT_EQ(Read(PALETTE_KIND_MEDNAFEN, Write("bad.mca", packed ? Gzip(state) : state)),
                      PALETTE_READ_INVALID)
                << (packed ? "gzip'd" : "plain");
            ExpectUnchanged();
        }
    }
}

}  // namespace
