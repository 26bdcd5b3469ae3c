// SelectFileText in the library, on the console's cells, with a test back
// end typing its keys: the layout and attributes of its screen, what
// choosing, entering a folder, Esc and an empty list do, the bounded copies
// into the caller's buffers, and the console left as it was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display/error.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "platform/host/host.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/memory.h"
#include "support/console_host.h"
#include "support/in_directory.h"
#include "support/program_run.h"
#include "support/test_guards.h"

namespace {

namespace fs = std::filesystem;

class TextSelectorTest : public NoLeftoverAllocations {
protected:
    void TearDown() override
    {
        TestConsoleHost::StopUsing();
        ClearHostCloseRequest();
        NoLeftoverAllocations::TearDown();
    }

    // Runs the selector in the scratch folder with `keys`, then Esc.
    int32_t Select(std::vector<uint16_t> keys, const char* title = "Pick...")
    {
        TestConsoleHost::Use(std::move(keys));
        InDirectory here(folder.Path());
        return SelectFileText("*.smc;*.fig", title, path, sizeof path, name, sizeof name);
    }
    const std::vector<ConsoleScreen>& Screens() const { return TestConsoleHost::screens; }

    ScratchFolder folder;
    char path[CHOSEN_PATH_SIZE] = "untouched";
    char name[FILE_ENTRY_NAME_SIZE] = "untouched";
};

constexpr uint16_t DOWN = KEYSTROKE_DOWN, UP = KEYSTROKE_UP, ENTER = KEYSTROKE_ENTER, TAB = KEYSTROKE_TAB,
                   ESC = KEYSTROKE_ESC;

// Row r of the list (0-19) as the screen reads: the entry from column 4, the
// bar in column 70, the drive after it on the first row.
std::string ListRow(const std::string& entry, int r)
{
    std::string text = "   " + entry;
    text.resize(69, ' ');
    return text + (r == 0 ? "|C:" : "|");
}

TEST_F(TextSelectorTest, TheScreenHasTheTitleARuleTheListAndTheDrives)
{
    fs::create_directory(folder.Path() / "SUB");
    WriteBytes(folder / "b.SMC", {});
    WriteBytes(folder / "A.fig", {});
    EXPECT_EQ(Select({ESC}), 1);
    ASSERT_EQ(Screens().size(), 1u);
    const ConsoleScreen& screen = Screens()[0];
    EXPECT_EQ(screen.Row(0), "Pick...");
    EXPECT_EQ(screen.Row(1), std::string(80, '_'));
    const std::vector<std::string> entries = {"./", "../", "SUB/", "A.fig", "b.SMC"};
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(screen.Row(2 + r), ListRow(r < 5 ? entries[size_t(r)] : "", r)) << "row " << r;
    EXPECT_EQ(screen.Row(22), "");
    // The selection light grey on red, the rest light grey on black.
    EXPECT_EQ(screen.Attribute(2, 3), 0x47);
    EXPECT_EQ(screen.Attribute(2, 4), 0x47);
    EXPECT_EQ(screen.Attribute(2, 5), 0x07);
    EXPECT_EQ(screen.Attribute(3, 3), 0x07);
    EXPECT_EQ(screen.Attribute(2, 70), 0x07);
    EXPECT_EQ(screen.Attribute(0, 0), 0x07);
    EXPECT_FALSE(screen.cursor.visible);
    EXPECT_STREQ(path, "untouched");
}

TEST_F(TextSelectorTest, WithoutATitleItShowsTheDirectory)
{
    Select({ESC}, nullptr);
    EXPECT_EQ(Screens()[0].Row(0), fs::canonical(folder.Path()).string());
}

// Tab makes the drive list active: the drive is the selection, the file
// list shows none; Enter on the drive reads the list again, Tab goes back
// to the file selection as it was.
TEST_F(TextSelectorTest, TabSwitchesBetweenTheFilesAndTheDrives)
{
    WriteBytes(folder / "a.smc", {});
    Select({DOWN, DOWN, TAB, DOWN, ENTER, TAB, ESC});
    ASSERT_EQ(Screens().size(), 7u);
    EXPECT_EQ(Screens()[2].Attribute(4, 3), 0x47);
    const ConsoleScreen& drives = Screens()[3];
    EXPECT_EQ(drives.Attribute(4, 3), 0x07);
    EXPECT_EQ(drives.Attribute(2, 70), 0x47);
    EXPECT_EQ(drives.Attribute(2, 71), 0x47);
    // Down past the one drive stays on it.
    EXPECT_EQ(Screens()[4].Attribute(2, 70), 0x47);
    EXPECT_EQ(Screens()[6].Attribute(4, 3), 0x47);
    EXPECT_EQ(Screens()[6].Attribute(2, 70), 0x07);
}

TEST_F(TextSelectorTest, DownOnTheTwentyFirstEntryScrollsOneRow)
{
    for (int i = 0; i < 25; ++i)
        WriteBytes(folder / ("r" + std::to_string(10 + i) + ".smc"), {});
    std::vector<uint16_t> keys(20, DOWN);
    keys.push_back(UP);
    Select(keys);
    ASSERT_EQ(Screens().size(), 22u);
    EXPECT_EQ(Screens()[19].Row(2), ListRow("./", 0));
    EXPECT_EQ(Screens()[19].Attribute(21, 3), 0x47);
    EXPECT_EQ(Screens()[20].Row(2), ListRow("../", 0));
    EXPECT_EQ(Screens()[20].Row(21), ListRow("r28.smc", 19));
    EXPECT_EQ(Screens()[20].Attribute(21, 3), 0x47);
    // Up from there moves the selection, not the list.
    EXPECT_EQ(Screens()[21].Row(2), ListRow("../", 0));
    EXPECT_EQ(Screens()[21].Attribute(20, 3), 0x47);
}

TEST_F(TextSelectorTest, EnterOnAFileGivesItsPathAndLeavesTheDirectoryThere)
{
    fs::create_directory(folder.Path() / "SUB");
    WriteBytes(folder / "SUB/game.fig", {});
    const fs::path start = fs::current_path();
    TestConsoleHost::Use({DOWN, DOWN, ENTER, DOWN, DOWN, ENTER});
    int32_t result = 0;
    std::string ended;
    {
        InDirectory here(folder.Path());
        result = SelectFileText("*.fig", "t", path, sizeof path, name, sizeof name);
        ended = fs::current_path().string();
    }
    EXPECT_EQ(result, 0);
    const std::string sub = fs::canonical(folder.Path() / "SUB").string();
    EXPECT_EQ(path, sub + "/game.fig");
    EXPECT_STREQ(name, "game.fig");
    EXPECT_EQ(ended, sub);
    EXPECT_EQ(Screens()[3].Row(4), ListRow("game.fig", 2)) << "the folder's list from its top";
    EXPECT_EQ(Screens()[3].Attribute(2, 3), 0x47);
    EXPECT_EQ(FileList, nullptr);
    EXPECT_TRUE(TextScreenCursor().visible);
    EXPECT_EQ(TestConsoleHost::closed, 1) << "the console is given back";
    EXPECT_EQ(fs::current_path(), start);
}

TEST_F(TextSelectorTest, EscLeavesWithOneAndChangesNothing)
{
    WriteBytes(folder / "a.smc", {});
    EXPECT_EQ(Select({DOWN, DOWN, ESC}), 1);
    EXPECT_STREQ(path, "untouched");
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(FileList, nullptr);
    EXPECT_TRUE(TextScreenCursor().visible);
    EXPECT_EQ(TestConsoleHost::closed, 1);
}

// A directory with nothing in it at all (here one that was removed while
// current) shows no names; Enter does nothing; Esc still leaves.
TEST_F(TextSelectorTest, AnEmptyListShowsNothingAndEnterDoesNothing)
{
    fs::create_directory(folder.Path() / "gone");
    TestConsoleHost::Use({ENTER, DOWN, ENTER, ESC});
    int32_t result = 0;
    {
        InDirectory here(folder.Path() / "gone");
        fs::remove(folder.Path() / "gone");
        result = SelectFileText("*.smc", "t", path, sizeof path, name, sizeof name);
    }
    EXPECT_EQ(result, 1);
    ASSERT_EQ(Screens().size(), 4u);
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(Screens()[0].Row(2 + r), ListRow("", r));
    for (const ConsoleScreen& screen : Screens())
        EXPECT_EQ(screen.cells, Screens()[0].cells);
    EXPECT_STREQ(path, "untouched");
}

// The caller's buffers get whole copies or none.
TEST_F(TextSelectorTest, APathThatDoesNotFitIsLeftEmpty)
{
    WriteBytes(folder / "game.smc", {});
    TestConsoleHost::Use({DOWN, DOWN, ENTER});
    char small[8] = "x";
    char shortName[4] = "x";
    InDirectory here(folder.Path());
    EXPECT_EQ(SelectFileText("*.smc", "t", small, sizeof small, shortName, sizeof shortName), 0);
    EXPECT_STREQ(small, "");
    EXPECT_STREQ(shortName, "");
    TestConsoleHost::Use({DOWN, DOWN, ENTER});
    EXPECT_EQ(SelectFileText("*.smc", "t", nullptr, 0, nullptr, 0), 0);
}

// Names are shown cut before the bar, control characters as "?"; the whole
// name is what is chosen.
TEST_F(TextSelectorTest, NamesAreShownSafelyAndChosenWhole)
{
    const std::string longName = std::string(100, 'x') + ".smc";
    WriteBytes(folder / longName, {});
    WriteBytes(folder / "a\nb.smc", {});
    EXPECT_EQ(Select({DOWN, DOWN, DOWN, ENTER}), 0);
    EXPECT_EQ(Screens()[0].Row(4), ListRow("a?b.smc", 2));
    EXPECT_EQ(Screens()[0].Row(5), ListRow(std::string(66, 'x'), 3));
    EXPECT_EQ(name, longName);
}

TEST_F(TextSelectorTest, WithoutMemoryForTheListItGivesMinusOne)
{
    TestConsoleHost::Use({});
    FailAllocationAt(1);
    EXPECT_EQ(SelectFileText("*.smc", "t", path, sizeof path, name, sizeof name), -1);
    EXPECT_STREQ(ErrorText, "Can't allocate memory for FileList.");
    EXPECT_EQ(TestConsoleHost::opened, 0);
}

}  // namespace
