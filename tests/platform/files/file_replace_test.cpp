// Replacing a user's file: the new contents arrive whole or not at all, links
// stay links, devices and FIFOs are written where they stand (a FIFO only
// while someone reads it), a writable file in a folder that takes no new
// file is written in place with its old bytes put back on a failure, and no
// new file outlives a replacement that was killed.
#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <string>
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
    // The reader is there before the write begins: a FIFO is written only
    // while someone reads it. The few bytes wait in the pipe until they are
    // read after the write; a read before it would find no writer yet, and
    // the end.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Replace(path, NEW_BYTES), 0);
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::vector<uint8_t> received;
    uint8_t buffer[64];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
        received.insert(received.end(), buffer, buffer + got);
    close(reader);
    EXPECT_EQ(received, NEW_BYTES);
    EXPECT_EQ(LastReplaceOutcome().way, REPLACE_DEVICE);
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// With no one reading, the write fails at once instead of waiting for a
// reader for ever.
TEST(FileReplaceTest, AFifoThatNoOneReadsFailsAtOnce)
{
    ScratchFolder folder;
    const std::string path = folder / "pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(Replace(path, NEW_BYTES), ENXIO);
    EXPECT_EQ(LastReplaceOutcome().error, ENXIO);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"pipe"});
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
    const std::string shutAndLocked = folder / "shut/locked.smc";
    WriteBytes(shutAndLocked, OLD_BYTES);
    chmod(shutAndLocked.c_str(), 0444);
    chmod((folder / "shut").c_str(), 0555);

    // Though the folder would let the rename past it, a read-only file stays.
    EXPECT_EQ(RunUnprivileged([&] { return Replace(readOnly, NEW_BYTES); }), EACCES);
    EXPECT_EQ(ReadBytes(readOnly), OLD_BYTES);
    EXPECT_EQ(RunUnprivileged([&] { return Replace(shutAndLocked, NEW_BYTES); }), EACCES);
    EXPECT_EQ(ReadBytes(shutAndLocked), OLD_BYTES);
    // Nor is a file made in a folder that takes none.
    EXPECT_EQ(RunUnprivileged([&] { return Replace(folder / "shut/new.smc", NEW_BYTES); }), EACCES);
    EXPECT_EQ(NamesIn(folder.Path() / "shut"), std::vector<std::string>{"locked.smc"});
    chmod((folder / "shut").c_str(), 0755);
}

ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A folder that takes no new file, open to the ordinary user, holding
// game.smc with OLD_BYTES, which that user may write.
class ShutFolder {
public:
    ShutFolder()
    {
        chmod(scratch_.Path().c_str(), 0777);
        fs::create_directory(Folder());
        WriteBytes(File(), OLD_BYTES);
        chmod(File().c_str(), 0666);
        chmod(Folder().c_str(), 0555);
    }
    ~ShutFolder() { chmod(Folder().c_str(), 0755); }
    ShutFolder(const ShutFolder&) = delete;
    ShutFolder& operator=(const ShutFolder&) = delete;

    std::string Folder() const { return scratch_ / "shut"; }
    std::string File() const { return scratch_ / "shut/game.smc"; }

private:
    ScratchFolder scratch_;
};

// The file the user may write in a folder that takes no new file is written
// in place, as it always was: the same file, its new bytes, nothing beside.
TEST(FileReplaceTest, AWritableFileInAShutFolderIsWrittenInPlace)
{
    ShutFolder shut;
    const ino_t inode = InodeOf(shut.File());
    const std::vector<uint8_t> longer(10000, 0x5A);
    EXPECT_EQ(RunUnprivileged([&] {
                  const int error = Replace(shut.File(), longer);
                  return error != 0 ? error : LastReplaceOutcome().way == REPLACE_IN_PLACE ? 0 : 200;
              }),
              0);
    EXPECT_EQ(ReadBytes(shut.File()), longer);
    EXPECT_EQ(RunUnprivileged([&] { return Replace(shut.File(), NEW_BYTES); }), 0);
    EXPECT_EQ(ReadBytes(shut.File()), NEW_BYTES) << "the file is not cut to its new length";
    EXPECT_EQ(InodeOf(shut.File()), inode);
    EXPECT_EQ(NamesIn(shut.Folder()), std::vector<std::string>{"game.smc"});
}

// A write in place that fails part-way (here at a file-size limit, as at a
// full disk) puts the old bytes back, and so does giving up.
TEST(FileReplaceTest, AFailedWriteInPlacePutsTheOldBytesBack)
{
    ShutFolder shut;
    const int failed = RunUnprivileged([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        std::vector<uint8_t> large(1 << 16, 0xAA);
        const int error = Replace(shut.File(), large);
        const ReplaceOutcome outcome = LastReplaceOutcome();
        if (error != EFBIG || outcome.way != REPLACE_IN_PLACE || outcome.damaged)
            return 1;
        FileReplacement replacement;
        if (BeginFileReplacement(shut.File().c_str(), 0, &replacement) != 0)
            return 2;
        WriteReplacementBytes(&replacement, large.data(), 1000);
        AbandonFileReplacement(&replacement);
        return 0;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadBytes(shut.File()), OLD_BYTES);
    EXPECT_EQ(NamesIn(shut.Folder()), std::vector<std::string>{"game.smc"});
}

// A process ended part-way through a replacement: by SIGKILL, which nothing
// can catch, or by a terminating signal it leaves to its default action.
void EndedDuringAReplacement(const std::string& path, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(signal, SIG_DFL);
        FileReplacement replacement;
        if (BeginFileReplacement(path.c_str(), 0, &replacement) != 0)
            _exit(1);
        WriteReplacementBytes(&replacement, NEW_BYTES.data(), NEW_BYTES.size());
        std::fflush(replacement.file);
        raise(signal);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not ended by its signal";
}

TEST(FileReplaceTest, NoNewFileOutlivesAKilledReplacement)
{
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, OLD_BYTES);
    // Unnamed while it is written: nothing is left, whatever ends the
    // process.
    EndedDuringAReplacement(path, SIGKILL);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.smc"});
    EXPECT_EQ(ReadBytes(path), OLD_BYTES);
}

// Where the new file has a name from the start, the terminating signals
// remove it; what SIGKILL leaves, the next replacement beside it removes.
TEST(FileReplaceTest, NamedNewFilesAreRemovedOnSignalsAndByTheNextReplacement)
{
    UseNamedPartialFiles(true);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, OLD_BYTES);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EndedDuringAReplacement(path, signal);
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.smc"}) << strsignal(signal);
    }
    EndedDuringAReplacement(path, SIGKILL);
    EXPECT_EQ(NamesIn(folder.Path()).size(), 2u) << "SIGKILL left no file to remove";
    // Another file's leftovers and a live process's new file stay.
    const std::string live = folder / (".game.smc." + std::to_string(getpid()) + "-77.partial");
    const std::string other = folder / ".other.smc.1-1.partial";
    WriteBytes(live, OLD_BYTES);
    WriteBytes(other, OLD_BYTES);
    ASSERT_EQ(Replace(path, NEW_BYTES), 0);
    UseNamedPartialFiles(false);
    EXPECT_EQ(ReadBytes(path), NEW_BYTES);
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{fs::path(live).filename().string(),
                                                                 ".other.smc.1-1.partial", "game.smc"}));
}

}  // namespace
