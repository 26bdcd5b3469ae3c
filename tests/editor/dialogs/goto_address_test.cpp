// SNES addresses on the built kelp: the status lines of a ROM whose header
// gives its mapping show the offset's address beside it, Goto takes an
// address in either writing and through every mirror, and an address that
// leads nowhere leaves the view where it was with a message saying why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/snes_rom.h"

namespace {

constexpr size_t MIB = 0x100000;

SnesRomSpec Board(SnesBoard board, size_t bytes, bool copier)
{
    SnesRomSpec spec;
    spec.board = board;
    spec.romBytes = bytes;
    spec.copierHeader = copier;
    spec.seed = 83;
    return spec;
}

// 2 MiB of LoROM after a copier header, so file offsets and addresses part.
const SnesRomSpec LOROM = Board(SnesBoard::LOROM, 2 * MIB, true);
const SnesRomSpec HIROM = Board(SnesBoard::HIROM, MIB, false);
const SnesRomSpec EXHIROM = Board(SnesBoard::EXHIROM, 5 * MIB, false);
// A header whose checksum pair does not add up: no mapping.
const SnesRomSpec DAMAGED = [] {
    SnesRomSpec spec = LOROM;
    spec.brokenChecksum = true;
    return spec;
}();

struct AddressCase {
    const char* name;
    const SnesRomSpec* rom;
    const char* typed;
    int offset;           // where the view ends
    const char* address;  // the status line's address there
    const char* message;  // the message after Goto, or null
};

class GotoAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(GotoAddressTest, TheViewGoesToTheAddressOrSaysWhyNot)
{
    const AddressCase& c = GetParam();
    const std::vector<uint8_t> rom = MakeSnesRom(*c.rom);
    std::vector<std::string> script = {"wait 2", "shot start", Click(MenuCell(0)), Click(GotoField()),
                                       std::string("type ") + c.typed, Click(GotoOk())};
    // The message box opens in the step that ends Goto; without one the view
    // draws itself a tick later.
    Append(script, {c.message ? "wait 2" : "wait 3", "shot after"});
    if (c.message)
        Append(script, {Click(MessageOk(c.message)), "wait 3", "shot dismissed"});
    script.push_back("key Esc");
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    const bool mapped = c.rom != &DAMAGED;
    ViewModel start;
    start.mapped = mapped;
    // The copier header's bytes have no address.
    start.address = c.rom->copierHeader ? "" : c.rom->board == SnesBoard::LOROM ? "$80:8000" : "$C0:0000";
    EXPECT_TRUE(ShotIs(run, "start", start, rom));

    ViewModel after = start;
    after.offset = c.offset;
    after.address = c.address;
    if (!c.message) {
        PointAt(after, GotoOk());
        EXPECT_TRUE(ShotIs(run, "after", after, rom));
        return;
    }
    ViewModel behind = start;
    PointAt(behind, MenuCell(0));
    const PngFile& shot = run.Shot("after");
    EXPECT_TRUE(SameFrame(shot,
                          ExpectedDialogFrame(behind, rom, shot, GotoOk().x, GotoOk().y,
                                              [&](DialogPainter& d) { d.MessageBox("Goto", c.message); }),
                          "after"));
    PointAt(after, MessageOk(c.message));
    EXPECT_TRUE(ShotIs(run, "dismissed", after, rom));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GotoAddressTest,
    ::testing::Values(
        AddressCase{"LoRomBankColonAddress", &LOROM, "$80:8000", 0x200, "$80:8000", nullptr},
        AddressCase{"LoRomOneNumber", &LOROM, "$818000", 0x8200, "$81:8000", nullptr},
        AddressCase{"LoRomWithoutDollar", &LOROM, "9f:ffff", 0x1001FF, "$9F:FFFF", nullptr},
        AddressCase{"LoRomSlowMirror", &LOROM, "$01:9234", 0x9434, "$81:9234", nullptr},
        AddressCase{"PlainOffsetInTheCopierHeader", &LOROM, "1a0", 0x1A0, "", nullptr},
        AddressCase{"HiRom", &HIROM, "$C0:1234", 0x1234, "$C0:1234", nullptr},
        AddressCase{"HiRomSlowBanks", &HIROM, "$45:0000", 0x50000, "$C5:0000", nullptr},
        AddressCase{"ExHiRomUpperHalf", &EXHIROM, "$40:0000", 0x400000, "$40:0000", nullptr},
        AddressCase{"WorkRam", &LOROM, "$7E:0000", 0, "", "$7E:0000 is not ROM in LoROM."},
        AddressCase{"PastTheEnd", &LOROM, "$C0:8000", 0, "", "$C0:8000 is past the ROM's end."},
        AddressCase{"Malformed", &LOROM, "$C0:", 0, "", "$C0:: write $BB:AAAA or $BBAAAA."},
        AddressCase{"NoMapping", &DAMAGED, "$80:8000", 0, "", "The ROM's header gives no SNES mapping."}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

}  // namespace
