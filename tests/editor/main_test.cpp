// The command line of the built kelp: what it prints, on which stream, and
// its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelp_run.h"

namespace {

const std::string USAGE =
    "Usage: kelp [rom.smc]\n"
    "Or   : Drag rom onto executable\n\n"
    "To setup for drag and drop:\n"
    "1) Right click on `kelp.exe' and select Properties\n"
    "2) Click on the Program tab\n"
    "3) Change the Working field to the current directory\n\n";

// A run that gets past the start-up goes on into the main view; this input
// leaves it with Esc (the script waits for the view's first frame).
Environment PressEscape(const ScratchFolder& folder)
{
    const std::string script = folder / "escape.txt";
    std::ofstream(script) << "key Esc\n";
    return {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", script}};
}

// The first line of the banner after a normal end.
const std::string BANNER = "Kelp v1.00b3 - SNES Graphics Editor\n";

// How text written with "\n" arrives through a terminal.
std::string AsOnTerminal(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        if (c == '\n')
            shown += '\r';
        shown += c;
    }
    return shown;
}

TEST(KelpCommandLineTest, MoreThanOneArgumentPrintsTheUsageOnStandardOutput)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"a.smc", "b.smc"}, {"a.smc", "b.smc", "c.smc"}}) {
        KelpRun run = RunKelp(arguments);
        EXPECT_EQ(run.status, 1) << arguments.size();
        EXPECT_EQ(run.out, USAGE);
        EXPECT_EQ(run.err, "");
    }
}

// Asked for, the help is an answer: this system's usage on standard output
// (the synopsis, the keys, the environment, where the extensions are looked
// for), status 0. Only the one argument asks; with another beside it, it is
// a ROM path again, and the design's usage answers the wrong count.
TEST(KelpCommandLineTest, HelpPrintsThisSystemsUsageWithStatusZero)
{
    for (const char* asking : {"--help", "-h"}) {
        KelpRun run = RunKelp({asking});
        EXPECT_EQ(run.status, 0) << asking;
        EXPECT_EQ(run.err, "") << asking;
        EXPECT_EQ(run.out.rfind("Usage: kelp [ROM]\n       kelp --help | --version\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("kelp.exe"), std::string::npos) << "the design's instructions for another system";
        for (const char* part : {"Ctrl+Z", "Esc ", "KELP_VIDEO", "KELP_INPUT", "KELP_SCALE", "KELP_MOUSE",
                                 "KELP_DEBUG", "EDIT stores"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        const std::string list = "  " + std::filesystem::canonical(KELP_BINARY_DIR).string() + "/extlist.txt\n";
        EXPECT_NE(run.out.find(list), std::string::npos) << "the help does not name " << list;
    }
    KelpRun two = RunKelp({"--help", "b.smc"});
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.out, USAGE);
}

// --version names the release, for kelp, plinker and kelptiles alike.
TEST(KelpCommandLineTest, EachProgramNamesItsVersion)
{
    for (const char* program : {"kelp", "plinker", "kelptiles"}) {
        ProgramRun run = RunProgram({std::string(KELP_BINARY_DIR) + "/" + program, "--version"});
        EXPECT_EQ(run.status, 0) << program;
        EXPECT_EQ(run.out, std::string(program) + " 1.00b3\n");
        EXPECT_EQ(run.err, "") << program;
    }
}

// On a terminal the usage is all that shows: no clearing, no switch of
// screen or mode before or after it.
TEST(KelpCommandLineTest, UsageLeavesTheTerminalAlone)
{
    KelpRun run = RunKelpOnTerminal({"a.smc", "b.smc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, AsOnTerminal(USAGE));
}

TEST(KelpCommandLineTest, MissingRomIsNamedOnStandardError)
{
    ScratchFolder folder;
    const std::string missing = folder / "no such rom.smc";
    KelpRun run = RunKelp({missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, missing + ": File was not found.\n");
}

TEST(KelpCommandLineTest, FolderIsNoRom)
{
    ScratchFolder folder;
    KelpRun run = RunKelp({folder.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, folder.Path().string() + ": File was not found.\n");
}

// 255 characters fit RomPath; 256 are refused whole, never cut to a path
// that could name another file (here: the 255-character one, which exists).
TEST(KelpCommandLineTest, PathsUpToTheLimitLoadAndLongerOnesAreRefused)
{
    ScratchFolder folder;
    std::string fits = folder / "";
    fits += std::string(255 - fits.size(), 'r');
    ASSERT_EQ(fits.size(), 255u);
    WriteBytes(fits, {1, 2, 3});

    KelpRun loaded = RunKelp({fits}, 0, PressEscape(folder));
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(loaded.out.rfind(BANNER, 0), 0u) << loaded.out;

    const std::string tooLong = fits + "r";
    KelpRun refused = RunKelp({tooLong});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, tooLong + ": Path is too long (at most 255 characters).\n");
}

// A ROM of any size loads, a zero-length one included, and Esc in the view
// ends the program with status 0 and the banner.
TEST(KelpCommandLineTest, RomOfAnySizeLoadsAndEscEndsWithStatusZero)
{
    ScratchFolder folder;
    for (size_t size : {size_t{0}, size_t{1}, size_t{0x8200}}) {
        const std::string rom = folder / ("rom" + std::to_string(size) + ".smc");
        WriteBytes(rom, std::vector<uint8_t>(size, 0x5A));
        KelpRun run = RunKelp({rom}, 0, PressEscape(folder));
        EXPECT_EQ(run.status, 0) << size << ": " << run.err;
        EXPECT_EQ(run.out.rfind(BANNER, 0), 0u) << size << ": " << run.out;
        EXPECT_EQ(run.err, "") << size;
    }
}

// A ROM the program cannot hold: one longer than RomSize can count, and one
// for which no block can be had while the address space is limited. The
// files are sparse: they take no room on disk.
TEST(KelpCommandLineTest, RomTooLargeForMemoryIsOutOfMemory)
{
    struct Case {
        uintmax_t size;
        rlim_t addressSpace;
    };
    const Case cases[] = {
        {uintmax_t{3} << 30, 0},
        {uintmax_t{1} << 30, rlim_t{512} << 20},
    };
    ScratchFolder folder;
    const std::string rom = folder / "huge.smc";
    WriteBytes(rom, {});
    for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer reserves far more than any such limit.
        if (c.addressSpace)
            continue;
#endif
        std::filesystem::resize_file(rom, c.size);
        KelpRun run = RunKelp({rom}, c.addressSpace);
        EXPECT_EQ(run.status, 1) << c.size;
        EXPECT_EQ(run.out, "") << c.size;
        EXPECT_EQ(run.err, "Out of memory.\n") << c.size;
    }
}

}  // namespace
