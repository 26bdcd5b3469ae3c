// The DOS directory search, drives and current directory on the host's
// file tree: what each entry's attributes say, which entries a search's
// attributes let through, DOS wildcards without regard to case, the root
// without "." and "..", the one drive, and a current directory that is gone.
#include "platform/dos_directory.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/dos_drives.h"
#include "support/in_directory.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Every entry a search finds, by name, with its attributes.
std::map<std::string, uint8_t> Search(const char* pattern, uint8_t attributes)
{
    std::map<std::string, uint8_t> found;
    DirectorySearch search;
    DirectoryEntry entry;
    for (int more = FindFirstEntry(pattern, attributes, &search, &entry); more == 0;
         more = FindNextEntry(&search, &entry))
        found[entry.name] = entry.attributes;
    return found;
}

constexpr uint8_t DIRECTORIES = 0x33;  // read-only, hidden, directory, archive
constexpr uint8_t FILES = 0x27;        // read-only, hidden, system, archive

TEST(DosDirectoryTest, AttributesComeFromTheHost)
{
    ScratchFolder folder;
    fs::create_directory(folder.Path() / "SUB");
    fs::create_directory(folder.Path() / ".cache");
    WriteBytes(folder / "game.smc", {1});
    WriteBytes(folder / ".hidden.smc", {1});
    fs::create_symlink("SUB", folder.Path() / "link");
    fs::create_symlink("nowhere", folder.Path() / "broken");
    InDirectory here(folder.Path());
    const std::map<std::string, uint8_t> all = Search("*", DIRECTORIES | FILES);
    const std::map<std::string, uint8_t> expected = {
        {".", 0x10}, {"..", 0x10}, {"SUB", 0x10}, {".cache", 0x12}, {"game.smc", 0x20},
        {".hidden.smc", 0x22}, {"link", 0x10},
        // A link to nothing is neither file nor folder, and nothing to write.
        {"broken", 0x01},
    };
    EXPECT_EQ(all, expected);
}

// An ordinary user may not write a file or folder that is the
// administrator's: read-only.
TEST(DosDirectoryTest, WhatTheUserMayNotWriteIsReadOnly)
{
    ScratchFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    WriteBytes(folder / "mine.smc", {1});
    fs::permissions(folder / "mine.smc", fs::perms::all);
    WriteBytes(folder / "theirs.smc", {1});
    fs::permissions(folder / "theirs.smc", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    InDirectory here(folder.Path());
    const int bad = RunUnprivileged([] {
        const std::map<std::string, uint8_t> found = Search("*.smc", FILES);
        if (found.size() != 2)
            return 1;
        if (found.at("mine.smc") != 0x20)
            return 2;
        return found.at("theirs.smc") == 0x21 ? 0 : 3;
    });
    EXPECT_EQ(bad, 0);
}

// A search takes an entry only when its hidden, system and directory bits
// are all asked for; read-only and archive never keep one out.
TEST(DosDirectoryTest, TheSearchAttributesChooseTheEntries)
{
    ScratchFolder folder;
    fs::create_directory(folder.Path() / "SUB");
    fs::create_directory(folder.Path() / ".dots");
    WriteBytes(folder / "a.smc", {1});
    WriteBytes(folder / ".b.smc", {1});
    InDirectory here(folder.Path());
    using Names = std::map<std::string, uint8_t>;
    EXPECT_EQ(Search("*", 0x00), (Names{{"a.smc", 0x20}}));
    EXPECT_EQ(Search("*", FILES), (Names{{"a.smc", 0x20}, {".b.smc", 0x22}}));
    EXPECT_EQ(Search("*", 0x10), (Names{{".", 0x10}, {"..", 0x10}, {"SUB", 0x10}, {"a.smc", 0x20}}));
    EXPECT_EQ(Search("*", DIRECTORIES).size(), 6u);
}

TEST(DosDirectoryTest, PatternsMatchAsOnDos)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"GAME.SMC", "*.smc", true},   {"game.smc", "*.SMC", true},  {"game.smc.bak", "*.smc", false},
        {"game.sfc", "*.smc", false},  {"a.zs3", "*.zs?", true},      {"a.zs", "*.zs?", false},
        {"README", "*.*", true},       {"README", "*.", true},        {"read.me", "*.", false},
        {"x", "*", true},              {"", "*", true},               {"abc", "a*c", true},
        {"abbbc", "a*b*c", true},      {"abcd", "a*c", false},        {"Mario.FIG", "mario.fig", true},
        {"a.cg", "*.cg", true},        {"a.cgx", "*.cg", false},      {"[x].smc", "[x].smc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

// The root of the one drive holds no "." and "..", as a DOS root directory.
TEST(DosDirectoryTest, TheRootHasNoDotEntries)
{
    InDirectory here("/");
    const std::map<std::string, uint8_t> found = Search("*", DIRECTORIES);
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(found.count("."), 0u);
    EXPECT_EQ(found.count(".."), 0u);
}

TEST(DosDirectoryTest, ASearchThatFindsNothingIsOver)
{
    ScratchFolder folder;
    InDirectory here(folder.Path());
    DirectorySearch search;
    DirectoryEntry entry;
    EXPECT_EQ(FindFirstEntry("*.smc", FILES, &search, &entry), -1);
    EXPECT_EQ(search.directory, nullptr);
    EXPECT_EQ(FindNextEntry(&search, &entry), -1);
    EXPECT_EQ(FindFirstEntry(std::string(300, '*').c_str(), FILES, &search, &entry), -1);
    // A search given up before its end closes the directory.
    ASSERT_EQ(FindFirstEntry("*", DIRECTORIES, &search, &entry), 0);
    EndEntrySearch(&search);
    EXPECT_EQ(search.directory, nullptr);
    EndEntrySearch(&search);
}

TEST(DosDrivesTest, TheWholeTreeIsDriveC)
{
    EXPECT_EQ(GetCurrentDrive(), 2);
    for (int drive = 0; drive < DOS_DRIVE_COUNT; ++drive) {
        SetCurrentDrive(drive);
        EXPECT_EQ(GetCurrentDrive(), 2) << drive;
    }
}

TEST(DosDrivesTest, TheCurrentDirectoryIsTheHostsPath)
{
    ScratchFolder folder;
    // Back where it started however the test ends, before the folder goes.
    InDirectory back(fs::current_path());
    ASSERT_EQ(ChangeDirectory(folder.Path().c_str()), 0);
    char path[4096];
    EXPECT_EQ(GetCurrentDirectory(path, sizeof path), 0);
    EXPECT_EQ(fs::path(path), fs::canonical(folder.Path()));
    // Too small a buffer, and a directory that was removed: "." still
    // names it.
    char small[4];
    EXPECT_EQ(GetCurrentDirectory(small, sizeof small), -1);
    EXPECT_STREQ(small, ".");
    fs::create_directory(folder.Path() / "gone");
    ASSERT_EQ(ChangeDirectory("gone"), 0);
    fs::remove(folder.Path() / "gone");
    EXPECT_EQ(GetCurrentDirectory(path, sizeof path), -1);
    EXPECT_STREQ(path, ".");
    EXPECT_EQ(ChangeDirectory((folder / "no such folder").c_str()), -1);
}

}  // namespace
