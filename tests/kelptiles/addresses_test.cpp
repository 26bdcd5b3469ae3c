// kelptiles' --offset as a SNES address, through the built program: export
// and import reach the same tiles through an address as through its file
// offset, and an address that leads to no offset (or a ROM whose header
// gives no mapping) stops before anything is written.
#include <string>
#include <vector>

#include "editor/snes_rom.h"
#include "kelptiles/tiles_run.h"

namespace {

struct AddressCase {
    SnesBoard board;
    size_t romBytes;
    bool copierHeader;
    const char* address;
    const char* offset;  // the same place, hexadecimal
};

// The picture an export from `offset` writes.
Bytes ExportedFrom(const std::string& rom, const std::string& offset, const std::string& png)
{
    ProgramRun run = RunTiles({"export", rom, png, "--format", "4bpp", "--tiles", "6", "--offset", offset});
    EXPECT_EQ(run.status, 0) << offset << ": " << run.err;
    return ReadBytes(png);
}

TEST(KelptilesAddresses, AnAddressExportsTheTilesOfItsOffset)
{
    const AddressCase cases[] = {
        {SnesBoard::LOROM, 0x40000, true, "$81:8000", "8200"},
        {SnesBoard::LOROM, 0x40000, true, "01:8000", "0x8200"},
        {SnesBoard::HIROM, 0x100000, false, "C0:1234", "1234"},
        {SnesBoard::HIROM, 0x100000, false, "$451234", "51234"},
        {SnesBoard::EXHIROM, 0x500000, true, "$00:8000", "408200"},
    };
    for (const AddressCase& c : cases) {
        ScratchFolder folder;
        SnesRomSpec spec;
        spec.board = c.board;
        spec.romBytes = c.romBytes;
        spec.copierHeader = c.copierHeader;
        const std::string rom = folder / "rom.smc";
        WriteBytes(rom, MakeSnesRom(spec));
        EXPECT_EQ(ExportedFrom(rom, c.address, folder / "address.png"),
                  ExportedFrom(rom, c.offset, folder / "offset.png"))
            << c.address;
    }
}

// The last --offset counts, an address or not.
TEST(KelptilesAddresses, TheLastOffsetGivenCounts)
{
    ScratchFolder folder;
    SnesRomSpec spec;
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, MakeSnesRom(spec));
    ProgramRun run = RunTiles({"export", rom, folder / "a.png", "--format", "4bpp", "--tiles", "6", "--offset",
                               "$81:8000", "--offset", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "a.png"), ExportedFrom(rom, "100", folder / "b.png"));
    run = RunTiles({"export", rom, folder / "c.png", "--format", "4bpp", "--tiles", "6", "--offset", "100",
                    "--offset", "$81:8000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "c.png"), ExportedFrom(rom, "8000", folder / "d.png"));
}

// Import stores the picture at the address's offset.
TEST(KelptilesAddresses, AnAddressImportsAtItsOffset)
{
    ScratchFolder folder;
    SnesRomSpec spec;
    spec.copierHeader = true;
    const Bytes before = MakeSnesRom(spec);
    const std::string rom = folder / "rom.smc";
    WriteBytes(rom, before);
    ExportedFrom(rom, "1000", folder / "tiles.png");
    ProgramRun run =
        RunTiles({"import", rom, folder / "tiles.png", "--format", "4bpp", "--tiles", "6", "--offset", "$82:8000"});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = before;
    std::copy(before.begin() + 0x1000, before.begin() + 0x1000 + 6 * 32, expected.begin() + 0x10200);
    EXPECT_TRUE(ReadBytes(rom) == expected);
}

struct RefusedCase {
    bool brokenHeader;
    const char* address;
    std::string message;
};

TEST(KelptilesAddresses, AnAddressThatLeadsNowhereStopsBeforeWriting)
{
    const RefusedCase cases[] = {
        {false, "$7E:0000", "$7E:0000 is not ROM in LoROM."},
        {false, "$90:8000", "$90:8000 is past the ROM's end."},
        {true, "C0:1234", "the ROM's header gives no SNES mapping, so C0:1234 names no offset."},
    };
    for (const RefusedCase& c : cases) {
        ScratchFolder folder;
        SnesRomSpec spec;
        spec.brokenChecksum = c.brokenHeader;
        const std::string rom = folder / "rom.smc";
        const Bytes before = MakeSnesRom(spec);
        WriteBytes(rom, before);
        ExportedFrom(rom, "0", folder / "tiles.png");
        for (const char* command : {"export", "import"}) {
            const std::string png = folder / (std::string(command) == "export" ? "new.png" : "tiles.png");
            ProgramRun run = RunTiles({command, rom, png, "--format", "4bpp", "--offset", c.address});
            EXPECT_EQ(run.status, 1) << command << " " << c.address;
            EXPECT_EQ(run.err, "kelptiles: " + rom + ": " + c.message + "\n") << command;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "new.png")) << c.address;
        EXPECT_TRUE(ReadBytes(rom) == before) << c.address;
    }
}

}  // namespace
