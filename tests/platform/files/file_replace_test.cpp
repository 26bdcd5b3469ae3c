// Replacing a user's file: the new contents arrive whole or not at all, links
// stay links, devices and FIFOs are written where they stand.
#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> OLD_BYTES = {1, 2, 3, 4, 5};
const std::vector<uint8_t> NEW_BYTES = {9, 8, 7};

int Replace(const std::string& path, const std::vector<uint8_t>& bytes, int flags = 0)
{
    return ReplaceFileContents(path.c_str(), flags, bytes.data(), bytes.size());
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The names in `folder`, so a test can see that no new file was left behind.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplaceTest, ReplacesAnExistingFileKeepingItsMode)
{
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, OLD_BYTES);
    chmod(path.c_str(), 0640);

    ASSERT_EQ(Replace(path, NEW_BYTES), 0);
    EXPECT_EQ(ReadBytes(path), NEW_BYTES);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.smc"});
}

TEST(FileReplaceTest, CreatesAMissingFileUnlessItMustExist)
{
    ScratchFolder folder;
    const std::string path = folder / "new.png";
    EXPECT_EQ(Replace(path, NEW_BYTES, REPLACE_EXISTING_ONLY), ENOENT);
    EXPECT_TRUE(NamesIn(folder.Path()).empty());

    mode_t mask = umask(022);
    ASSERT_EQ(Replace(path, NEW_BYTES), 0);
    umask(mask);
    EXPECT_EQ(ReadBytes(path), NEW_BYTES);
    EXPECT_EQ(ModeOf(path), 0644u);
}

TEST(FileReplaceTest, FollowsLinksAndKeepsThem)
{
    ScratchFolder folder;
    fs::create_directory(folder.Path() / "roms");
    const std::string real = folder / "roms/game.smc";
    WriteBytes(real, OLD_BYTES);
    chmod(real.c_str(), 0600);
    // A relative link to a relative link: each is read from its own folder.
    fs::create_symlink("roms/game.smc", folder.Path() / "inner");
    fs::create_symlink("inner", folder.Path() / "outer");

    ASSERT_EQ(Replace(folder / "outer", NEW_BYTES, REPLACE_EXISTING_ONLY), 0);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "outer"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "inner"));
    EXPECT_EQ(ReadBytes(real), NEW_BYTES);
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_EQ(NamesIn(folder.Path() / "roms"), std::vector<std::string>{"game.smc"});
}

TEST(FileReplaceTest, ADanglingLinkNamesTheFileToCreate)
{
    ScratchFolder folder;
    fs::create_symlink("made.png", folder.Path() / "link.png");
    EXPECT_EQ(Replace(folder / "link.png", NEW_BYTES, REPLACE_EXISTING_ONLY), ENOENT);
    ASSERT_EQ(Replace(folder / "link.png", NEW_BYTES), 0);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.png"));
    EXPECT_EQ(ReadBytes(folder / "made.png"), NEW_BYTES);
}

TEST(FileReplaceTest, ALoopOfLinksIsRefused)
{
    ScratchFolder folder;
    fs::create_symlink("b", folder.Path() / "a");
    fs::create_symlink("a", folder.Path() / "b");
    EXPECT_EQ(Replace(folder / "a", NEW_BYTES), ELOOP);
}

TEST(FileReplaceTest, AFolderIsNotAFile)
{
    ScratchFolder folder;
    EXPECT_EQ(Replace(folder.Path().string(), NEW_BYTES), EISDIR);
}

TEST(FileReplaceTest, DevicesAreWrittenWhereTheyStand)
{
    EXPECT_EQ(Replace("/dev/null", NEW_BYTES), 0);
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // A device that fails its writes reports the failure.
    std::vector<uint8_t> large(1 << 16, 0x55);
    EXPECT_EQ(Replace("/dev/full", large), ENOSPC);
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(FileReplaceTest, AFifoReceivesTheBytesAndStaysAFifo)
{
    ScratchFolder folder;
    const std::string path = folder / "pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    std::thread reader([&] { received = ReadBytes(path); });
    EXPECT_EQ(Replace(path, NEW_BYTES), 0);
    reader.join();
    EXPECT_EQ(received, NEW_BYTES);
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(FileReplaceTest, AFailedWriteLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, OLD_BYTES);
    // A file-size limit makes the new file's writes fail part-way, as a full
    // disk does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{4096, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<uint8_t> large(1 << 20, 0xAA);
    int error = Replace(path, large);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadBytes(path), OLD_BYTES);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.smc"});
}

TEST(FileReplaceTest, AbandoningLeavesNothingBehind)
{
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, OLD_BYTES);
    FileReplacement replacement;
    ASSERT_EQ(BeginFileReplacement(path.c_str(), 0, &replacement), 0);
    WriteReplacementBytes(&replacement, NEW_BYTES.data(), NEW_BYTES.size());
    AbandonFileReplacement(&replacement);
    EXPECT_EQ(ReadBytes(path), OLD_BYTES);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.smc"});
}

TEST(FileReplaceTest, ALongNameStillGetsANewFileBesideIt)
{
    ScratchFolder folder;
    const std::string path = folder / (std::string(250, 'n') + ".smc");
    WriteBytes(path, OLD_BYTES);
    ASSERT_EQ(Replace(path, NEW_BYTES), 0);
    EXPECT_EQ(ReadBytes(path), NEW_BYTES);
}

TEST(FileReplaceTest, WhatTheUserMayNotWriteIsRefused)
{
    ScratchFolder folder;
    chmod(folder.Path().c_str(), 0777);
    const std::string readOnly = folder / "locked.smc";
    WriteBytes(readOnly, OLD_BYTES);
    chmod(readOnly.c_str(), 0444);
    fs::create_directory(folder.Path() / "shut");
    const std::string inShut = folder / "shut/game.smc";
    WriteBytes(inShut, OLD_BYTES);
    chmod(inShut.c_str(), 0666);
    chmod((folder / "shut").c_str(), 0555);

    // Though the folder would let the rename past it, a read-only file stays.
    EXPECT_EQ(RunUnprivileged([&] { return Replace(readOnly, NEW_BYTES); }), EACCES);
    EXPECT_EQ(ReadBytes(readOnly), OLD_BYTES);
    // A writable file in a folder that takes no new file stays too.
    EXPECT_EQ(RunUnprivileged([&] { return Replace(inShut, NEW_BYTES); }), EACCES);
    EXPECT_EQ(ReadBytes(inShut), OLD_BYTES);
    EXPECT_EQ(NamesIn(folder.Path() / "shut"), std::vector<std::string>{"game.smc"});
    chmod((folder / "shut").c_str(), 0755);
}

}  // namespace
