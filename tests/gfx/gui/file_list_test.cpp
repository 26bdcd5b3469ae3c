// The file list read from real folders: folders first, then the files of
// every pattern, each group in case-insensitive order; empty patterns
// skipped, a file two patterns match twice; a list that grows past 1024
// entries, and one that cannot; whole long names; the chosen file's path
// built from CurrentDir without ever being cut.
#include "gfx/gui/file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display/error.h"
#include "platform/memory.h"
#include "support/in_directory.h"
#include "support/program_run.h"
#include "support/test_guards.h"

namespace {

namespace fs = std::filesystem;

// Every test starts with an allocated, empty-handed FileList and its own scratch folder.
// ReadFileList fills the shared array from the current directory and returns how many entries
// count, so tests first enter the folder, then read, then look at the array.
class FileListTest : public NoLeftoverAllocations {
protected:
    void SetUp() override
    {
        NoLeftoverAllocations::SetUp();
        ASSERT_EQ(AllocateFileList(), 0);
    }
    void TearDown() override
    {
        // The list must go before the base class looks for leftover allocations. This also runs
        // after a test that ended with no list, so FreeFileList has to accept a null one.
        FreeFileList();
        NoLeftoverAllocations::TearDown();
    }

    // Names are copied out because the next read overwrites the shared array. A count of -1, from
    // a failed read, gives an empty result.
    static std::vector<std::string> Listed(int32_t count)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i)
            names.push_back(FileList[i].name);
        return names;
    }

    ScratchFolder folder;
};

using Names = std::vector<std::string>;

// The files of the three patterns are sorted as one group: A.fig comes first although its pattern
// is second. Matching ignores case, so "*.smc" finds b.SMC. Attribute 0x10 is the DOS bit for a
// directory and 0x20 the archive bit of a plain file.
TEST_F(FileListTest, FoldersComeFirstThenTheFilesEachInNameOrder)
{
    fs::create_directory(folder.Path() / "SUB");
    for (const char* name : {"b.SMC", "A.fig", "notes.txt", "c.swc"})
        WriteBytes(folder / name, {});
    InDirectory here(folder.Path());
    const int32_t count = ReadFileList("*.smc;*.fig;*.swc");
    EXPECT_EQ(Listed(count), (Names{".", "..", "SUB", "A.fig", "b.SMC", "c.swc"}));
    EXPECT_EQ(FileList[2].attrib, 0x10u);
    EXPECT_EQ(FileList[3].attrib, 0x20u);
}

// Byte order after folding puts "-old" before "." and ".."; they stay first.
TEST_F(FileListTest, DotAndDotDotStayFirst)
{
    for (const char* name : {"-old", "+new", "Zed", "apple"})
        fs::create_directory(folder.Path() / name);
    InDirectory here(folder.Path());
    // An empty pattern string still lists the folders. In ASCII '+' and '-' are 0x2B and 0x2D,
    // both below '.' at 0x2E, so plain sorting would put them first.
    EXPECT_EQ(Listed(ReadFileList("")), (Names{".", "..", "+new", "-old", "apple", "Zed"}));
}

TEST_F(FileListTest, EmptyPatternsAreSkippedAndAFileTwoPatternsMatchIsListedTwice)
{
    for (const char* name : {"a.pal", "b.cg", "c.smc"})
        WriteBytes(folder / name, {});
    InDirectory here(folder.Path());
    const Names expected = {".", "..", "a.pal", "b.cg"};
    EXPECT_EQ(Listed(ReadFileList("*.pal;*.cg")), expected);
    EXPECT_EQ(Listed(ReadFileList("*.pal;;*.cg")), expected);
    EXPECT_EQ(Listed(ReadFileList(";*.pal;*.cg;")), expected);
    // Both patterns match the same file because case is ignored, and the duplicate isn't removed.
    EXPECT_EQ(Listed(ReadFileList("*.PAL;*.pal")), (Names{".", "..", "a.pal", "a.pal"}));
    EXPECT_EQ(Listed(ReadFileList("")), (Names{".", ".."}));
}

TEST_F(FileListTest, MoreThan1024EntriesGrowTheListByWholeSteps)
{
    for (int i = 0; i < 2500; ++i)
        WriteBytes(folder / ("f" + std::to_string(10000 + i) + ".pal"), {});
    InDirectory here(folder.Path());
    const int32_t count = ReadFileList("*.pal");
    ASSERT_EQ(count, 2502);
    // The 2500 files and the two dot entries make 2502, which needs three steps of 1024. Numbers
    // of equal width keep name order the same as number order for the loop below.
    EXPECT_EQ(FileListCapacity, 3072);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(FileList[i + 2].name, "f" + std::to_string(10000 + i) + ".pal") << i;
}

TEST_F(FileListTest, AListThatCannotGrowIsReported)
{
    for (int i = 0; i < 1100; ++i)
        WriteBytes(folder / ("f" + std::to_string(i) + ".pal"), {});
    InDirectory here(folder.Path());
    // The first allocation is the copy of the patterns, the second the
    // growth past 1024.
    FailAllocationAt(2);
    // Running out of room while growing gives -1 and an error, and the capacity stays at 1024. A
    // failed copy of the patterns gives 0 instead, so callers have to tell the two results apart.
    EXPECT_EQ(ReadFileList("*.pal"), -1);
    EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
    EXPECT_STREQ(ErrorText, "Not enough memory to hold file list.");
    EXPECT_EQ(FileListCapacity, 1024);
    FailAllocationAt(1);
    EXPECT_EQ(ReadFileList("*.pal"), 0) << "without the copy of the patterns, nothing is read";
}

TEST_F(FileListTest, WithoutMemoryThereIsNoList)
{
    // The fixture's list has to go first, so that the failed allocation leaves no list at all.
    // Reading without one must return 0 and not touch the null pointer.
    FreeFileList();
    FailAllocationAt(1);
    EXPECT_EQ(AllocateFileList(), -1);
    EXPECT_EQ(FileList, nullptr);
    EXPECT_STREQ(ErrorText, "Can't allocate memory for FileList.");
    EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
    EXPECT_EQ(ReadFileList("*"), 0);
}

TEST_F(FileListTest, LongNamesAreKeptWhole)
{
    const std::string file = std::string(200, 'f') + ".cg";
    const std::string directory = std::string(120, 'd');
    WriteBytes(folder / file, {});
    fs::create_directory(folder.Path() / directory);
    InDirectory here(folder.Path());
    EXPECT_EQ(Listed(ReadFileList("*.cg")), (Names{".", "..", directory, file}));
}

TEST_F(FileListTest, TheChosenPathIsCurrentDirSlashNameOrNothing)
{
    InDirectory here(folder.Path());
    ReadCurrentDir();
    // The scratch path may lead through a symbolic link, while the current directory is reported
    // resolved, so both sides are compared in canonical form.
    const std::string directory = fs::canonical(folder.Path()).string();
    EXPECT_EQ(CurrentDir, directory);
    char path[CHOSEN_PATH_SIZE];
    EXPECT_TRUE(ComposeChosenPath("a.pal", path, sizeof path));
    EXPECT_EQ(path, directory + "/a.pal");
    EXPECT_TRUE(ComposeChosenPath("", path, sizeof path));
    EXPECT_EQ(path, directory + "/");
    // Exactly the room it needs, and one byte less: not cut, left empty.
    const size_t needed = directory.size() + 1 + 5 + 1;
    EXPECT_TRUE(ComposeChosenPath("a.pal", path, needed));
    EXPECT_FALSE(ComposeChosenPath("a.pal", path, needed - 1));
    EXPECT_STREQ(path, "");
    // Three characters and the terminator fill this buffer. "long" needs five bytes, so the copy
    // is refused and the old text is cleared rather than left behind.
    char name[4] = "xyz";
    EXPECT_FALSE(CopyWhole("long", name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(CopyWhole("abc", name, sizeof name));
    EXPECT_STREQ(name, "abc");
}

// The current directory already ends in a slash here, so adding another would give "//a.pal".
TEST_F(FileListTest, AtTheRootThereIsOneSlash)
{
    InDirectory here("/");
    ReadCurrentDir();
    char path[16];
    ComposeChosenPath("a.pal", path, sizeof path);
    EXPECT_STREQ(path, "/a.pal");
}

TEST_F(FileListTest, ARemovedCurrentDirectoryIsDotAndHoldsNothing)
{
    fs::create_directory(folder.Path() / "gone");
    InDirectory here(folder.Path() / "gone");
    // The folder is removed after it has become the current directory, which POSIX permits. The
    // read then finds nothing, not even the two dot entries.
    fs::remove(folder.Path() / "gone");
    ReadCurrentDir();
    EXPECT_STREQ(CurrentDir, ".");
    EXPECT_EQ(ReadFileList("*"), 0);
}

TEST_F(FileListTest, TheOneDriveIsC)
{
    // Drives are numbered from A as 0, so C is bit 2 in the mask and the value 2 in the list.
    EXPECT_EQ(GetDriveMask(), 1u << 2);
    uint8_t drives[26] = {};
    EXPECT_EQ(ListDrives(drives), 1);
    EXPECT_EQ(drives[0], 2);
}

TEST(CompareFileEntriesTest, NamesCompareWithLettersFolded)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The cases with '[' and '_' fix the direction of the folding. Both characters lie between 'Z'
    // and 'a' in ASCII, so they sort before letters folded to lower case; folded to upper case,
    // the letters would come first.
    const Case cases[] = {
        {"a.fig", "B.SMC", -1}, {"ABC", "abc", 0}, {"abc", "abcd", -1}, {"[x]", "a", -1},
        {"[x]", "A", -1},       {"_", "a", -1},    {"Z", "a", 1},       {"", "", 0},
    };
    for (const Case& c : cases) {
        FileEntry a{}, b{};
        std::snprintf(a.name, sizeof a.name, "%s", c.a);
        std::snprintf(b.name, sizeof b.name, "%s", c.b);
        const int result = CompareFileEntries(&a, &b);
        // Just the sign of the comparison matters, so it is reduced to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
}

}  // namespace
