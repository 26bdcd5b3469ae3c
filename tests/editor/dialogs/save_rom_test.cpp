// Save on the built kelp with real files: the question, what Yes writes
// (checked against the test's own tile decoder and encoder), No, a save with
// nothing edited, a symbolic link and the file's mode, a writable file in a
// read-only folder (saved in place), and every way the save can be refused
// (a read-only file, a deleted file, a FIFO no one reads, a full file
// system), each of which shows "Unable to save to rom." over the system's
// reason and leaves the old file byte for byte as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "support/small_file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int SLOT_4BPP = 3, SLOT_8BPP = 4;

// The edit of the design's own example: a 4BPP tile copied, 8BPP chosen
// (the key ends the selection), another tile picked, the clipboard pasted
// into the grid and stored with EDIT.
const std::vector<std::string> COPY_PASTE_EDIT = {
    "key 3",          Click(TileCell(2, 1)), Click(MenuCell(5)), "key 4", Click(TileCell(6, 3)),
    Click(MenuCell(6)), Click(EDIT_BUTTON),
};

// The 4BPP tile at (2, 1) as colour indices.
std::array<uint8_t, 256> CopiedTile(const std::vector<uint8_t>& rom)
{
    ViewModel view;
    view.slot = SLOT_4BPP;
    return DecodeShownTile(view, rom, 2, 1);
}

// The ROM after that edit: the 8BPP tile at (6, 3) holds the copied indices.
std::vector<uint8_t> EditedRom(const std::vector<uint8_t>& rom)
{
    std::vector<uint8_t> edited = rom;
    ViewModel view;
    view.slot = SLOT_8BPP;
    StoreShownTile(view, edited, 6, 3, CopiedTile(rom));
    return edited;
}

// The view right after the edit, with the pointer on `at`.
ViewModel EditedView(const std::vector<uint8_t>& rom, Point at)
{
    ViewModel view;
    view.slot = SLOT_8BPP;
    view.editTile = CopiedTile(rom);
    view.selectedColumn = 6;
    view.selectedRow = 3;
    view.mouseX = at.x;
    view.mouseY = at.y;
    return view;
}

// Save, the question answered at `answer`, then Esc. After No the edit is
// still unsaved, and "Quit without saving?" is answered Yes.
std::vector<std::string> SaveAnswered(Point answer, std::vector<std::string> before = COPY_PASTE_EDIT)
{
    before.insert(before.end(), {Click(MenuCell(1)), "wait 2", "shot question", Click(answer), "wait 3",
                                 "shot answered", "key Esc"});
    if (answer.x == NO_BUTTON.x)
        before.push_back(Click(QUIT_YES_BUTTON));
    return before;
}

ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(SaveRomTest, YesWritesTheEditedTileIntoTheFile)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 81);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    ScriptedRun run = RunScriptOn(path, SaveAnswered(YES_BUTTON));
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const std::vector<uint8_t> edited = EditedRom(rom);
    ASSERT_NE(edited, rom);
    EXPECT_TRUE(ReadBytes(path) == edited) << "the file is not the ROM with the one tile stored";
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"game.smc"});

    const PngFile& question = run.Shot("question");
    EXPECT_TRUE(SameFrame(question,
                          ExpectedDialogFrame(EditedView(rom, MenuCell(1)), edited, question, MenuCell(1).x,
                                              MenuCell(1).y, [](DialogPainter& d) { d.QuestionBox("Save?"); }),
                          "question"));
    const PngFile& answered = run.Shot("answered");
    EXPECT_TRUE(SameFrame(answered, ExpectedFrame(EditedView(rom, YES_BUTTON), edited, answered), "answered"));
}

TEST(SaveRomTest, NoLeavesTheFileUntouched)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 83);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    const ino_t inode = InodeOf(path);
    ScriptedRun run = RunScriptOn(path, SaveAnswered(NO_BUTTON));
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ReadBytes(path) == rom);
    EXPECT_EQ(InodeOf(path), inode);
    const PngFile& answered = run.Shot("answered");
    EXPECT_TRUE(SameFrame(answered, ExpectedFrame(EditedView(rom, NO_BUTTON), EditedRom(rom), answered), "answered"));
}

// The whole file is written again even when nothing changed: a new file
// with the same bytes.
TEST(SaveRomTest, YesWithNothingEditedRewritesTheSameBytes)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 87);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    const ino_t inode = InodeOf(path);
    ScriptedRun run = RunScriptOn(path, SaveAnswered(YES_BUTTON, {}));
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ReadBytes(path) == rom);
    EXPECT_NE(InodeOf(path), inode) << "the file was not written again";
}

// Through a symbolic link the file it names is replaced and the link stays
// a link; the new file keeps the old one's mode bits.
TEST(SaveRomTest, ALinkStaysALinkAndTheFileKeepsItsMode)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 89);
    ScratchFolder folder;
    fs::create_directory(folder.Path() / "real");
    const std::string target = folder / "real/game.smc";
    WriteBytes(target, rom);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string link = folder / "game.smc";
    fs::create_symlink("real/game.smc", link);
    ScriptedRun run = RunScriptOn(link, SaveAnswered(YES_BUTTON));
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/game.smc");
    EXPECT_TRUE(ReadBytes(target) == EditedRom(rom));
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesIn(folder.Path() / "real"), std::set<std::string>{"game.smc"});
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"game.smc", "real"}));
}

// Closing the window while the question is open ends the question as No;
// with the edit unsaved kelp then asks "Quit without saving?", and closing
// the window again ends it. Nothing is saved.
TEST(SaveRomTest, ClosingTheWindowDuringTheQuestionSavesNothing)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 91);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    std::vector<std::string> script = COPY_PASTE_EDIT;
    script.insert(script.end(), {Click(MenuCell(1)), "wait 2", "close", "wait 3", "close", "wait 5"});
    ScriptedRun run = RunScriptOn(path, script);
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    EXPECT_TRUE(ReadBytes(path) == rom);
}

// Save answered Yes where it cannot write: the message box opens on the
// picture the question opened on, "Unable to save to rom." over the
// system's `reason`; after Ok the view shows the edited ROM still, and the
// file at `path` is still `before` (missing when empty), with nothing else
// left beside it.
void ExpectRefusedSave(const std::vector<uint8_t>& rom, const std::string& path, const std::vector<uint8_t>& before,
                       const std::string& reason, const ScriptOptions& options = {})
{
    const std::string message = "Unable to save to rom.\n" + reason;
    std::vector<std::string> script = COPY_PASTE_EDIT;
    script.insert(script.end(), {Click(MenuCell(1)), Click(YES_BUTTON), "wait 2", "shot refused",
                                 Click(MessageOk(message)), "wait 3", "shot after", "key Esc",
                                 Click(QUIT_YES_BUTTON)});
    const std::set<std::string> namesBefore = NamesIn(fs::path(path).parent_path());
    ScriptedRun run = RunScriptOn(path, script, options);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    if (fs::is_fifo(fs::symlink_status(path))) {
        // A FIFO stays one; it holds nothing to compare.
    } else if (before.empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "a file was made at " << path;
    } else {
        EXPECT_TRUE(ReadBytes(path) == before) << "the old file changed";
    }
    std::set<std::string> namesAfter = NamesIn(fs::path(path).parent_path());
    if (before.empty())
        namesAfter.insert(fs::path(path).filename().string());
    EXPECT_EQ(namesAfter, namesBefore);

    const std::vector<uint8_t> edited = EditedRom(rom);
    const PngFile& refused = run.Shot("refused");
    EXPECT_TRUE(SameFrame(refused,
                          ExpectedDialogFrame(EditedView(rom, MenuCell(1)), edited, refused, YES_BUTTON.x,
                                              YES_BUTTON.y, [&](DialogPainter& d) { d.MessageBox("Error", message); }),
                          "refused"));
    const PngFile& after = run.Shot("after");
    EXPECT_TRUE(SameFrame(after, ExpectedFrame(EditedView(rom, MessageOk(message)), edited, after), "after"));
}

// The folder a refused save happens in, open to the ordinary user that kelp
// runs as: `mode` for the folder itself.
std::string FolderFor(const ScratchFolder& scratch, fs::perms mode)
{
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = scratch.Path() / "roms";
    fs::create_directory(folder);
    fs::permissions(folder, mode);
    return folder.string();
}

ScriptOptions AsOrdinaryUser()
{
    ScriptOptions options;
    options.unprivileged = true;
    return options;
}

constexpr fs::perms READ_ONLY = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms READ_WRITE =
    READ_ONLY | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr fs::perms FOLDER_READ_ONLY =
    READ_ONLY | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The ROM's file, game.smc with `mode`, in FolderFor's folder, which then
// gets `folderMode` (the caller opens it again afterwards).
std::string RomFileIn(const ScratchFolder& scratch, const std::vector<uint8_t>& rom, fs::perms mode,
                      fs::perms folderMode)
{
    const std::string folder = FolderFor(scratch, fs::perms::all);
    const std::string path = folder + "/game.smc";
    WriteBytes(path, rom);
    fs::permissions(path, mode);
    fs::permissions(folder, folderMode);
    return path;
}

TEST(SaveRomTest, AReadOnlyFileIsNotSavedOver)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 93);
    ScratchFolder scratch;
    const std::string path = RomFileIn(scratch, rom, READ_ONLY, fs::perms::all);
    ExpectRefusedSave(rom, path, rom, "Permission denied", AsOrdinaryUser());
}

TEST(SaveRomTest, AReadOnlyFileInAReadOnlyFolderIsNotSavedOver)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 95);
    ScratchFolder scratch;
    const std::string path = RomFileIn(scratch, rom, READ_ONLY, FOLDER_READ_ONLY);
    ExpectRefusedSave(rom, path, rom, "Permission denied", AsOrdinaryUser());
    fs::permissions(fs::path(path).parent_path(), fs::perms::all);
}

// A file the user may write in a folder that takes no new file is saved in
// place, as it always was: the same file holds the edited ROM, nothing is
// left beside it, and no box is shown.
TEST(SaveRomTest, AWritableFileInAReadOnlyFolderIsSavedInPlace)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 96);
    ScratchFolder scratch;
    const std::string path = RomFileIn(scratch, rom, READ_WRITE, FOLDER_READ_ONLY);
    const std::string folder = fs::path(path).parent_path().string();
    const ino_t inode = InodeOf(path);
    ScriptedRun run = RunScriptOn(path, SaveAnswered(YES_BUTTON), AsOrdinaryUser());
    fs::permissions(folder, fs::perms::all);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const std::vector<uint8_t> edited = EditedRom(rom);
    EXPECT_TRUE(ReadBytes(path) == edited) << "the file is not the edited ROM";
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"game.smc"});
    const PngFile& answered = run.Shot("answered");
    EXPECT_TRUE(SameFrame(answered, ExpectedFrame(EditedView(rom, YES_BUTTON), edited, answered), "answered"));
}

// The file taken away while kelp holds the ROM: deleted, no file is made in
// its place; replaced by a FIFO that no one reads, the save fails at once
// instead of waiting for a reader, and the FIFO stays.
TEST(SaveRomTest, AFileGoneSinceItWasReadIsNotMadeAgain)
{
    struct Case {
        const char* name;
        bool fifo;
        const char* reason;
    };
    for (const Case& c : {Case{"deleted", false, "No such file or directory"},
                          Case{"a FIFO", true, "No such device or address"}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> rom = RandomRom(0x10000, 97);
        ScratchFolder folder;
        const std::string path = folder / "game.smc";
        WriteBytes(path, rom);
        ScriptOptions options;
        options.onceRomIsRead = [&] {
            fs::remove(path);
            if (c.fifo)
                mkfifo(path.c_str(), 0644);
        };
        ExpectRefusedSave(rom, path, {}, c.reason, options);
        EXPECT_EQ(fs::is_fifo(fs::symlink_status(path)), c.fifo);
    }
}

// A save that ends kelp part-way (here the limit on the size of the files it
// may write, whose signal ends a program) leaves the ROM as it was and no
// new file beside it.
TEST(SaveRomTest, ASaveKilledPartWayLeavesNoNewFile)
{
    const std::vector<uint8_t> rom = RandomRom(0x40000, 101);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    ScriptOptions options;
    options.fileSize = 0x10000;
    ScriptedRun run = RunScriptOn(path, SaveAnswered(YES_BUTTON), options);
    EXPECT_EQ(run.run.status, -1) << "kelp was not ended by the signal";
    EXPECT_TRUE(ReadBytes(path) == rom);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"game.smc"});
}

// What a kelp killed outright left beside the ROM (its new file, named for
// its process, now gone) goes at the next save there; a new file of a
// process that still runs, and one beside another file, stay.
TEST(SaveRomTest, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 103);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(WaitForStatus(gone), 0);
    const std::string left = ".game.smc." + std::to_string(gone) + "-1.partial";
    const std::string running = ".game.smc." + std::to_string(getpid()) + "-1.partial";
    const std::string other = ".other.smc." + std::to_string(gone) + "-1.partial";
    for (const std::string& name : {left, running, other})
        WriteBytes(folder / name, rom);
    ScriptedRun run = RunScriptOn(path, SaveAnswered(YES_BUTTON));
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ReadBytes(path) == EditedRom(rom));
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"game.smc", running, other}));
}

TEST(SaveRomTest, AFullFileSystemKeepsTheOldFile)
{
    ScratchFolder scratch;
    SmallFileSystem small(scratch.Path() / "small", "size=256k,mode=0755");
    if (small.Error() != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(small.Error())
                     << "): saving onto a full file system is not checked";
    const std::vector<uint8_t> rom = RandomRom(0x20000, 99);
    const std::string path = (scratch.Path() / "small/game.smc").string();
    WriteBytes(path, rom);
    ASSERT_TRUE(small.Fill());
    ExpectRefusedSave(rom, path, rom, "No space left on device");
}

}  // namespace
