// Load Pal and Save Pal on the built kelp, headless, where the file they are
// given is not a plain file of a plain name: FIFOs and devices (refused at
// once, never waited on), a name without an ending (given the type's, so
// Load Pal reads it by the rule it was written by), and a file in a folder
// that takes no new file on a full disk (written in place, its old bytes
// put back); every failed save shows its message over the system's reason.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/palettes/palette_files.h"
#include "palette_dialogs.h"
#include "palette_fixtures.h"
#include "support/small_file_system.h"

namespace {

namespace fs = std::filesystem;

// The question box's Yes for "Overwrite?" (120 pixels wide at x = 75).
constexpr Point OVERWRITE_YES = YES_BUTTON;

class SpecialFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ordinary user's kelp reads the ROM and browses the folder too.
        fs::permissions(folder.Path(), fs::perms::all);
        fs::permissions(romFolder.Path(), fs::perms::all);
        WriteBytes(romPath, rom);
    }

    // kelp in `in` (the test's folder when empty), the script and Esc (and
    // Yes, should it ask).
    ScriptedRun Run(const std::vector<std::string>& script, const std::string& in = "", bool unprivileged = false)
    {
        ScriptOptions options;
        options.directory = in.empty() ? folder.Path().string() : in;
        options.unprivileged = unprivileged;
        // A palette loaded is unsaved: Esc then asks, and Yes ends kelp.
        ScriptedRun run =
            RunScriptOn(romPath, Steps({script, {SETTLE, "key Esc", "wait 3", Click(QUIT_YES_BUTTON)}}), options);
        EXPECT_EQ(run.run.status, 0) << run.run.err;
        return run;
    }
    // The message box shot as `shot` holds `message`, over the main view as
    // the type dialog's Ok left it.
    ::testing::AssertionResult ShowsMessage(const ScriptedRun& run, const std::string& shot, const std::string& message)
    {
        const PngFile& picture = run.Shot(shot);
        return SameFrame(picture, ExpectedMessage(rom, picture, SAVE_PAL, message, TYPE_OK), shot);
    }

    ScratchFolder folder;
    ScratchFolder romFolder;
    const Bytes rom = RandomRom(0x10000, 23);
    const std::string romPath = romFolder / "rom.smc";
};

// Load Pal lists FIFOs, but one that no one writes (or a device) holds no
// palette: each is refused with "Invalid palette file." at once, and the
// palette stays as it was.
TEST_F(SpecialFilesTest, LoadPalRefusesFifosAndDevicesAtOnce)
{
    for (const char* name : {"pipe.cg", "pipe.pal", "pipe.gpl", "pipe.mca"})
        ASSERT_EQ(mkfifo((folder / name).c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.zs1");
    for (const char* name : {"pipe.cg", "pipe.pal", "pipe.gpl", "pipe.mca", "zero.zs1"}) {
        SCOPED_TRACE(name);
        const std::string refusal = "Invalid palette file.";
        ScriptedRun run = Run(Steps({{"wait 2", "shot before"}, Choose(LOAD_PAL, name),
                                     {"shot message", Click(MessageOk(refusal)), SETTLE, "shot after"}}));
        const PngFile& message = run.Shot("message");
        EXPECT_TRUE(SameFrame(message, ExpectedMessage(rom, message, LOAD_PAL, refusal), name));
        const auto& before = run.Shot("before").palette;
        const auto& after = run.Shot("after").palette;
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_TRUE(before[i].red == after[i].red && before[i].green == after[i].green &&
                        before[i].blue == after[i].blue)
                << "entry " << i << " changed";
    }
}

// A name without an ending gets the chosen type's, and Load Pal reads it
// back as that type (before, a SNES palette named "x" could be saved as
// "x.pal" by hand only, which loads by another rule). A name with an ending
// is saved as typed, whatever the type.
TEST_F(SpecialFilesTest, ANameWithoutAnEndingGetsItsTypes)
{
    struct Case {
        const char* typed;
        int type;
        const char* written;
        size_t size;
    };
    const Case cases[] = {
        {"snes", SAVE_TYPE_SNES, "snes.cg", 512},     {"raw", SAVE_TYPE_RAW, "raw.pal", 768},
        {"riff", SAVE_TYPE_RIFF, "riff.pal", 1048},   {"sixteen", SAVE_TYPE_TLAYER, "sixteen.pal", 48},
        {"gimp", SAVE_TYPE_GIMP, "gimp.gpl", 0},      {"jasc", SAVE_TYPE_JASC, "jasc.pal", 0},
        {"typed.pal", SAVE_TYPE_SNES, "typed.pal", 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedRun run = Run(Steps({{"key '", SETTLE, "shot rotated"}, SaveAs(c.typed, c.type)}));
        EXPECT_FALSE(fs::exists(folder / c.typed) && std::string(c.typed) != c.written) << "saved without its ending";
        ASSERT_TRUE(fs::exists(folder / c.written));
        if (c.size) {
            EXPECT_EQ(fs::file_size(folder / c.written), c.size);
        }
        if (std::string(c.written) == c.typed)
            continue;
        // Loaded back, the rotated palette shows again (its colours through
        // the type's bits, six or five, as the rotation showed them).
        ScriptedRun loaded = Run(Steps({Choose(LOAD_PAL, c.written), {"shot loaded"}}));
        const PngFile& rotated = run.Shot("rotated");
        const PngFile& back = loaded.Shot("loaded");
        const size_t entries = c.type == SAVE_TYPE_TLAYER ? 16 : 256;
        ASSERT_GE(back.palette.size(), entries);
        for (size_t i = 0; i < entries; ++i) {
            const int shift = c.type == SAVE_TYPE_SNES ? 3 : 2;
            ASSERT_EQ(back.palette[i].red >> shift, rotated.palette[i].red >> shift) << "entry " << i;
            ASSERT_EQ(back.palette[i].blue >> shift, rotated.palette[i].blue >> shift) << "entry " << i;
        }
    }
}

// The question comes for the file that will be written: after the type,
// for the name with its ending; No keeps that file.
TEST_F(SpecialFilesTest, OverwriteIsAskedForTheFileWithItsEnding)
{
    const Bytes old(512, 0x11);
    WriteBytes(folder / "kept.cg", old);
    WriteBytes(folder / "kept", {1, 2, 3});
    ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "kept"), PickType(SAVE_TYPE_SNES),
                                 {Click(TYPE_OK), "wait 2", "shot asked", Click(NO_BUTTON), SETTLE}}));
    ASSERT_TRUE(run.shots.count("asked"));
    EXPECT_EQ(ReadBytes(folder / "kept.cg"), old);
    EXPECT_EQ(ReadBytes(folder / "kept"), (Bytes{1, 2, 3}));
    Run(Steps({Choose(SAVE_PAL, "kept"), PickType(SAVE_TYPE_SNES),
               {Click(TYPE_OK), "wait 2", Click(OVERWRITE_YES), SETTLE}}));
    EXPECT_NE(ReadBytes(folder / "kept.cg"), old);
    EXPECT_EQ(ReadBytes(folder / "kept"), (Bytes{1, 2, 3}));
}

// Saved over a FIFO that no one reads, Save Pal fails at once with its
// message and the reason, and the FIFO stays.
TEST_F(SpecialFilesTest, AFifoThatNoOneReadsFailsAtOnce)
{
    ASSERT_EQ(mkfifo((folder / "pipe.pal").c_str(), 0644), 0);
    ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "pipe.pal"), {"wait 2", Click(OVERWRITE_YES)},
                                 PickType(SAVE_TYPE_SNES), {Click(TYPE_OK), SETTLE, "shot message"},
                                 {Click(MessageOk("Can't open file for writing.\nNo such device or address"))}}));
    EXPECT_TRUE(ShowsMessage(run, "message", "Can't open file for writing.\nNo such device or address"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.pal"));
}

// A palette the user may write in a folder that takes no new file is
// written in place; when the disk fills part-way, its old bytes are put
// back and the box says the write was in place.
TEST_F(SpecialFilesTest, AFailedWriteInPlaceShowsItAndKeepsTheOldFile)
{
    SmallFileSystem small(folder.Path() / "small", "size=256k,mode=0777");
    if (small.Error() != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(small.Error())
                     << "): saving in place onto a full file system is not checked";
    const std::string shut = folder / "small/shut";
    fs::create_directory(shut);
    // A raw palette in one page of the disk; the GIMP text needs two.
    const Bytes old(768, 0x40);
    WriteBytes(shut + "/old.pal", old);
    fs::permissions(shut + "/old.pal", fs::perms::all);
    ASSERT_TRUE(small.Fill());
    fs::permissions(shut, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const std::string message = "Can't open file for writing.\nNo space left on device (in place)";
    ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "old.pal"), {"wait 2", Click(OVERWRITE_YES)},
                                 PickType(SAVE_TYPE_GIMP), {Click(TYPE_OK), SETTLE, "shot message"},
                                 {Click(MessageOk(message))}}),
                          shut, true);
    EXPECT_TRUE(ShowsMessage(run, "message", message));
    EXPECT_EQ(ReadBytes(shut + "/old.pal"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(shut), fs::directory_iterator{}), 1);
    fs::permissions(shut, fs::perms::all);
}

}  // namespace
