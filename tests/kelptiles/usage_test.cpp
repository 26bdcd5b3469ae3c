// kelptiles' command line through the built program: --help, a usage line
// and status 2 for every misuse, the option forms it takes, and that it
// needs no window or display of any kind.
#include <string>
#include <vector>

#include "kelptiles/tiles_run.h"

namespace {

const std::string USAGE_LINE = "Usage: kelptiles export|import ROM PNG [options]  (kelptiles --help tells more)\n";

TEST(KelptilesUsage, HelpGoesToStandardOutputWithStatus0)
{
    for (const char* asked : {"--help", "-h"}) {
        ProgramRun run = RunTiles({asked});
        EXPECT_EQ(run.status, 0) << asked;
        EXPECT_EQ(run.out.rfind("Usage: kelptiles export ROM PNG [options]\n       kelptiles import ROM PNG [options]\n", 0), 0u)
            << run.out;
        for (const char* option : {"--format", "--offset", "--tiles", "--columns", "--height", "--palette",
                                   "--rotation", "--dry-run"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        EXPECT_EQ(run.err, "") << asked;
    }
}

const std::string OFFSET_FORMS =
    "give a hexadecimal offset such as 1F000 or 0x1F000, or a SNES address such as C0:1234 or '$C01234'";

struct Misuse {
    std::vector<std::string> arguments;  // "ROM" stands for a real ROM file
    std::string message;
};

const Misuse MISUSES[] = {
    {{}, "no command given"},
    {{"frobnicate", "ROM", "x.png"},
     "frobnicate: the command is export, import, scene, find, unpack, pack, scan, map or convert"},
    {{"export"}, "no ROM given"},
    {{"import", "ROM"}, "no PNG given"},
    {{"export", "ROM", "x.png", "y.png"}, "y.png: one ROM and one PNG are all a command takes"},
    {{"export", "ROM", "x.png", "--bogus"}, "--bogus: no such option"},
    {{"export", "ROM", "x.png", "-h"}, "-h: no such option"},
    {{"export", "ROM", "x.png", "--columns"}, "--columns: the option needs a value"},
    {{"export", "ROM", "x.png", "--columns", "0"}, "--columns 0: give a whole number from 1 to 4096"},
    {{"export", "ROM", "x.png", "--columns=4097"}, "--columns 4097: give a whole number from 1 to 4096"},
    {{"export", "ROM", "x.png", "--columns", "1e3"}, "--columns 1e3: give a whole number from 1 to 4096"},
    {{"export", "ROM", "x.png", "--height", "17"}, "--height 17: give a tile height from 1 to 16"},
    {{"export", "ROM", "x.png", "--height", "0"}, "--height 0: give a tile height from 1 to 16"},
    {{"export", "ROM", "x.png", "--tiles", "0"}, "--tiles 0: give a whole number of tiles, at least 1"},
    {{"export", "ROM", "x.png", "--tiles", "-3"}, "--tiles -3: give a whole number of tiles, at least 1"},
    {{"export", "ROM", "x.png", "--offset", "12G"}, "--offset 12G: " + OFFSET_FORMS},
    {{"export", "ROM", "x.png", "--offset", "0x"}, "--offset 0x: " + OFFSET_FORMS},
    {{"export", "ROM", "x.png", "--offset", "80000000"}, "--offset 80000000: " + OFFSET_FORMS},
    // Addresses are refused by their form before the ROM is read.
    {{"export", "ROM", "x.png", "--offset", "$1:"}, "--offset $1:: " + OFFSET_FORMS},
    {{"export", "ROM", "x.png", "--offset", "$1234567"}, "--offset $1234567: " + OFFSET_FORMS},
    {{"export", "ROM", "x.png", "--offset", "123:8000"}, "--offset 123:8000: " + OFFSET_FORMS},
    {{"export", "ROM", "x.png", "--rotation", "8"},
     "--rotation 8: give a rotation as kelp shows it in PAL: 0, 16, 32, ... 240"},
    {{"export", "ROM", "x.png", "--rotation", "256"},
     "--rotation 256: give a rotation as kelp shows it in PAL: 0, 16, 32, ... 240"},
    {{"export", "ROM", "x.png", "--dry-run"}, "--dry-run: only import can be tried without writing"},
    {{"export", "", "x.png"}, "an empty name is no file"},
    {{"export", "ROM", "x.png", "--format", "9BPP"},
     "--format 9BPP: no such format (kelp has 1 1BPP, 2 2BPP, 3 4BPP, 4 8BPP, 5 MODE7)"},
    {{"export", "ROM", "x.png", "--format", "6"},
     "--format 6: no such format (kelp has 1 1BPP, 2 2BPP, 3 4BPP, 4 8BPP, 5 MODE7)"},
};

// Every misuse says what is wrong and gives the usage line on standard
// error, with status 2, writing nothing. The formats named are those of a
// kelptiles with no extensions beside it.
TEST(KelptilesUsage, EveryMisuseGivesTheUsageLineAndStatus2)
{
    TilesFolder tiles;
    const std::string rom = tiles / "rom.smc";
    WriteBytes(rom, RandomRom(0x400, 5));
    for (const Misuse& c : MISUSES) {
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "ROM" ? rom : argument);
        ProgramRun run = RunProgram([&] {
            std::vector<std::string> all{tiles.Program()};
            all.insert(all.end(), arguments.begin(), arguments.end());
            return all;
        }(), 0, {}, false, tiles / "");
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "kelptiles: " + c.message + "\n" + USAGE_LINE);
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_FALSE(std::filesystem::exists(tiles / "x.png")) << c.message;
    }
}

// Options go before, between or after the files, as "--name value" or
// "--name=value"; after "--" a word that starts with "-" is a file.
TEST(KelptilesUsage, OptionsAnywhereInEitherFormAndFilesAfterTheEndMark)
{
    ScratchFolder folder;
    const Bytes rom = RandomRom(0x800, 7);
    WriteBytes(folder / "-rom.smc", rom);
    ProgramRun run = RunProgram({KELPTILES, "--format=2bpp", "export", "--tiles", "20", "--", "-rom.smc", "-tiles.png"},
                                0, {}, false, folder / "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(SameSheet(folder / "-tiles.png", BuiltinSheet(rom, 2, 0, 20, 8, 16), "options"));
}

// kelptiles opens no window and wants no display: it runs where kelp's
// window cannot open, whatever KELP_VIDEO says.
TEST(KelptilesUsage, ItNeedsNoWindowNorDisplay)
{
    ScratchFolder folder;
    const Bytes rom = RandomRom(0x800, 11);
    WriteBytes(folder / "rom.smc", rom);
    for (const char* video : {"sdl", "headless", "nonsense"}) {
        ProgramRun run = RunTiles({"export", folder / "rom.smc", folder / "tiles.png", "--format", "MODE7"},
                                  {{"KELP_VIDEO", video}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                                   {"SDL_VIDEODRIVER", "x11"}});
        ASSERT_EQ(run.status, 0) << video << ": " << run.err;
        EXPECT_EQ(run.err, "") << video;
        EXPECT_TRUE(SameSheet(folder / "tiles.png", BuiltinSheet(rom, 5, 0, 0x800 / 64, 8, 16), video));
    }
}

}  // namespace
