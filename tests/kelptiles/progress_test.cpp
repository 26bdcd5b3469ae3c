// The progress line of a long kelptiles run, through a pseudo-terminal: a
// run made long by a FIFO that the test drains or feeds late shows the
// line and clears it at the end; a quick run shows nothing, and nor does a
// long one whose standard error is no terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kelptiles/tiles_run.h"

namespace {

// Longer than the half second after which a run shows its progress.
constexpr auto LATE = std::chrono::milliseconds(900);

// The other end of a FIFO that kelptiles reads or writes, on a thread of
// its own: it drains what kelptiles writes, or feeds it a file, late.
// Finish ends it even when kelptiles never opened the FIFO.
class FifoPeer {
public:
    explicit FifoPeer(std::string path) : path_(std::move(path))
    {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
        signal(SIGPIPE, SIG_IGN);
    }

    // Opens the FIFO for reading at once (kelptiles writes into a FIFO only
    // while it is read), with room for a page only, and starts reading once
    // LATE has passed; keeps all it gets, until kelptiles has written and
    // closed its end.
    void DrainLate()
    {
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path_;
        fcntl(fd, F_SETPIPE_SZ, 4096);
        thread_ = std::thread([this, fd] {
            std::this_thread::sleep_for(LATE);
            char buffer[4096];
            while (fd >= 0) {
                const ssize_t got = read(fd, buffer, sizeof buffer);
                if (got > 0)
                    drained_.insert(drained_.end(), buffer, buffer + got);
                else if (got == 0 && (!drained_.empty() || stop_))
                    break;  // the writer has closed its end, or never came
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd >= 0)
                close(fd);
            done_ = true;
        });
    }

    // Writes the first half of `bytes` as soon as the FIFO is read, the rest
    // once LATE has passed.
    void FeedLate(const Bytes& bytes)
    {
        feeding_ = true;
        thread_ = std::thread([this, bytes] {
            const int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            const size_t half = bytes.size() / 2;
            WriteAll(fd, bytes.data(), half);
            std::this_thread::sleep_for(LATE);
            WriteAll(fd, bytes.data() + half, bytes.size() - half);
            if (fd >= 0)
                close(fd);
            done_ = true;
        });
    }

    // Waits for the thread; a thread still waiting for kelptiles to open
    // the FIFO is let go (a feeder by opening its other end).
    void Finish()
    {
        stop_ = true;
        if (!done_ && feeding_) {
            const int other = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (other >= 0)
                close(other);
        }
        thread_.join();
    }

    const Bytes& Drained() const { return drained_; }

private:
    static void WriteAll(int fd, const uint8_t* bytes, size_t size)
    {
        for (size_t done = 0; fd >= 0 && done < size;) {
            const ssize_t wrote = write(fd, bytes + done, size - done);
            if (wrote <= 0)
                return;
            done += size_t(wrote);
        }
    }

    std::string path_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    bool feeding_ = false;
    Bytes drained_;
};

// Where the progress line was written, and that it was cleared at the
// end: the last carriage return of the output follows a run of spaces.
::testing::AssertionResult ShowedAndCleared(const std::string& out, const std::string& text)
{
    const size_t shown = out.find("\rkelptiles: " + text);
    if (shown == std::string::npos)
        return ::testing::AssertionFailure() << "no progress line \"" << text << "\" in: " << out;
    if (out.find('%', shown) == std::string::npos)
        return ::testing::AssertionFailure() << "no share done in: " << out;
    const size_t cleared = out.find("      \r", shown);
    if (cleared == std::string::npos)
        return ::testing::AssertionFailure() << "the line was not cleared: " << out;
    return ::testing::AssertionSuccess();
}

TEST(KelptilesProgress, ALongExportShowsItsProgressOnTheTerminal)
{
    ScratchFolder folder;
    const Bytes rom = RandomRom(0x8000, 131);
    WriteBytes(folder / "rom.smc", rom);
    FifoPeer peer(folder / "tiles.png");
    peer.DrainLate();
    ProgramRun run = RunTilesOnTerminal({"export", folder / "rom.smc", folder / "tiles.png", "--format", "8BPP"});
    peer.Finish();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(ShowedAndCleared(run.out, "writing " + folder / "tiles.png"));
    WriteBytes(folder / "drained.png", peer.Drained());
    EXPECT_TRUE(SameSheet(folder / "drained.png", BuiltinSheet(rom, 4, 0, 0x8000 / 64, 8, 16), "drained"));
}

TEST(KelptilesProgress, ALongImportShowsItsProgressOnTheTerminal)
{
    ScratchFolder folder;
    const Bytes rom = RandomRom(0x8000, 137);
    WriteBytes(folder / "rom.smc", rom);
    ASSERT_EQ(RunTiles({"export", folder / "rom.smc", folder / "tiles.png", "--format", "8BPP"}).status, 0);
    const Bytes picture = ReadBytes(folder / "tiles.png");
    FifoPeer peer(folder / "late.png");
    peer.FeedLate(picture);
    ProgramRun run = RunTilesOnTerminal({"import", folder / "rom.smc", folder / "late.png", "--format", "8BPP"});
    peer.Finish();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(ShowedAndCleared(run.out, "reading " + folder / "late.png"));
    EXPECT_NE(run.out.find(folder / "rom.smc" + ": no tile changed; the file is as it was."), std::string::npos)
        << run.out;
    EXPECT_EQ(ReadBytes(folder / "rom.smc"), rom);
}

TEST(KelptilesProgress, AQuickRunShowsNone)
{
    ScratchFolder folder;
    WriteBytes(folder / "rom.smc", RandomRom(0x800, 139));
    ProgramRun run = RunTilesOnTerminal({"export", folder / "rom.smc", folder / "tiles.png"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(KelptilesProgress, ALongRunShowsNoneWhenStandardErrorIsNoTerminal)
{
    ScratchFolder folder;
    WriteBytes(folder / "rom.smc", RandomRom(0x8000, 149));
    FifoPeer peer(folder / "tiles.png");
    peer.DrainLate();
    ProgramRun run = RunTiles({"export", folder / "rom.smc", folder / "tiles.png", "--format", "8BPP"});
    peer.Finish();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(peer.Drained().empty());
}

}  // namespace
