// Where the program file lives, from which extensions are loaded.
#include "editor/program_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/editor_state.h"
#include "editor_fixture.h"

namespace {

TEST(ProgramDirTest, DirectoryPartKeepsItsTrailingSeparator)
{
    struct Case {
        const char* path;
        const char* dir;
    };
    const Case cases[] = {
        {"/opt/kelp/kelp", "/opt/kelp/"},
        {"bin/kelp", "bin/"},
        {"/kelp", "/"},
        {"kelp", ""},
        {"", ""},
        {"/opt/kelp/", "/opt/kelp/"},
    };
    for (const Case& c : cases) {
        char dir[PROGRAM_DIR_SIZE] = "junk";
        EXPECT_EQ(DirectoryOfPath(c.path, dir, sizeof dir), 0) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
    }
}

// A directory that does not fit is refused, never cut to another directory.
TEST(ProgramDirTest, DirectoryThatDoesNotFitIsRefused)
{
    char dir[8] = "junk";
    EXPECT_EQ(DirectoryOfPath("/abcdef/kelp", dir, sizeof dir), -1);
    EXPECT_STREQ(dir, "");
    EXPECT_EQ(DirectoryOfPath("/abcde/kelp", dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "/abcde/");
}

// The file name is the rest of the path: its directory part and it make the
// whole path again.
TEST(ProgramDirTest, FileNameIsWhatFollowsTheLastSeparator)
{
    for (const char* path : {"/opt/kelp/demo.smc", "roms/demo.smc", "/demo.smc", "demo.smc", "", "/opt/kelp/"}) {
        char dir[PROGRAM_DIR_SIZE] = "";
        ASSERT_EQ(DirectoryOfPath(path, dir, sizeof dir), 0) << path;
        EXPECT_EQ(std::string(dir) + FileNameOfPath(path), path);
    }
    EXPECT_STREQ(FileNameOfPath("/opt/kelp/demo.smc"), "demo.smc");
    EXPECT_STREQ(FileNameOfPath("demo.smc"), "demo.smc");
    EXPECT_STREQ(FileNameOfPath("/opt/kelp/"), "");
}

using ProgramDirFromTheSystemTest = EditorTest;

// Whatever the first command-line word says and wherever the program runs
// from, ProgramDir is the folder of the program file itself.
TEST_F(ProgramDirFromTheSystemTest, IsTheFolderOfTheRunningProgram)
{
    const std::string expected =
        std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path("/");
    for (const char* firstWord : {"kelp", "./kelp", "/somewhere/else/kelp"}) {
        ProgramDir[0] = '\0';
        EXPECT_EQ(SetProgramDir(firstWord), 0) << firstWord;
        EXPECT_EQ(ProgramDir, expected) << firstWord;
    }
    std::filesystem::current_path(start);
}

}  // namespace
