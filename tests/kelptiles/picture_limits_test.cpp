// What kelptiles holds and reads of a picture, through the built program:
// export writes a picture of more than libpng's own million rows; import
// holds a few rows of the picture beside the ROM (a large 16-bit picture
// into a 64 MiB ROM, in an address space a little larger than the ROM's
// needs), never allocates what a chunk claims, and reads nothing after the
// image's last row.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>

#include "kelptiles/tiles_run.h"

namespace {

void Put32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// A chunk: its length, type, data and CRC, as PNG lays them out; `claimed`,
// when not 0, is the length written instead of the data's.
void PutChunk(Bytes& bytes, const char* type, const Bytes& data, uint32_t claimed = 0)
{
    Put32(bytes, claimed ? claimed : uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), typed.begin(), typed.end());
    Put32(bytes, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A picture taller than a million rows, libpng's own limit, exports and
// imports again unchanged: a ROM of 1 MiB in 1BPP a tile a row.
TEST(KelptilesPictureLimits, APictureOfMoreThanAMillionRowsExportsAndImports)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc", png = folder / "tall.png";
    const Bytes bytes = RandomRom(size_t{1} << 20, 167);
    WriteBytes(rom, bytes);
    ProgramRun exported = RunTiles({"export", rom, png, "--columns", "1"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    PngFile picture;
    ASSERT_TRUE(ReadPngFile(png.c_str(), &picture));
    EXPECT_EQ(picture.width, 8u);
    EXPECT_EQ(picture.height, 1u << 20);
    ProgramRun imported = RunTiles({"import", rom, png, "--columns", "1"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, rom + ": no tile changed; the file is as it was.\n");
    EXPECT_EQ(ReadBytes(rom), bytes);
}

// kelptiles without extensions (each would start a process of its own
// under the same ceiling), beside a ROM of 64 MiB.
class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer reserves far more than any such ceiling";
#endif
        WriteBytes(rom, Bytes(size_t{64} << 20, 0));
    }
    ProgramRun Run(const std::vector<std::string>& arguments, rlim_t ceiling) const
    {
        std::vector<std::string> all = {tiles.Program()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProgram(all, ceiling);
    }
    // The least address space, to 8 MiB, in which kelptiles loads the ROM
    // and exports one tile of it.
    rlim_t Ceiling() const
    {
        return LeastAddressSpace([&](rlim_t ceiling) {
            return Run({"export", rom, tiles / "one.png", "--format", "4BPP", "--tiles", "1"}, ceiling).status == 0;
        });
    }

    TilesFolder tiles;
    const std::string rom = tiles / "rom.smc";
};

// A 16-bit picture of 128 x 65536 pixels (48 MiB as it is read) imports into
// the 64 MiB ROM with 16 MiB to spare above what exporting one tile takes:
// neither the picture nor a copy of the ROM is held whole.
TEST_F(LimitsTest, ALargePictureImportsInLittleMoreMemoryThanTheRom)
{
    TestPicture picture;
    picture.width = 128;
    picture.height = 65536;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    picture.bitDepth = 16;
    picture.samples.assign(size_t(picture.width) * size_t(picture.height) * 6, 0);
    const std::string png = tiles / "large.png";
    ASSERT_TRUE(WriteTestPng(png, picture));
    const rlim_t ceiling = Ceiling() + (rlim_t{16} << 20);
    ProgramRun run = Run({"import", rom, png, "--format", "4BPP", "--offset", "100000"}, ceiling);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, rom + ": no tile changed; the file is as it was.\n");
}

// A PNG of 49 bytes whose text chunk (or compressed text, international
// text, suggested palette) claims 2 GiB: the chunk is passed over, never
// allocated (in an address space 16 MiB above what exporting one tile
// takes, an attempt would fail and libpng would read on inside the chunk),
// and the file is refused where it ends.
TEST_F(LimitsTest, AChunkThatClaimsGigabytesIsNeverHeld)
{
    Bytes header;
    Put32(header, 8);
    Put32(header, 8);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, no interlace
    const rlim_t ceiling = Ceiling() + (rlim_t{16} << 20);
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
        SCOPED_TRACE(type);
        Bytes bomb = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        PutChunk(bomb, "IHDR", header);
        Put32(bomb, 0x7FFFFFFF);
        bomb.insert(bomb.end(), type, type + 4);
        bomb.insert(bomb.end(), {'C', 'o', 'm', 'm', 'e', 'n', 't', 0});
        ASSERT_EQ(bomb.size(), 49u);
        WriteBytes(tiles / "bomb.png", bomb);
        ProgramRun run = Run({"import", rom, tiles / "bomb.png"}, ceiling);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelptiles: " + tiles / "bomb.png" + ": cannot be read as a PNG (Read Error).\n");
    }
}

// Whatever follows the image's last row is never read: the picture comes
// through a FIFO that goes on with chunk after chunk, and kelptiles closes
// it as soon as it has the rows it needs.
TEST(KelptilesPictureLimits, NothingAfterTheLastRowIsRead)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc", png = folder / "tiles.png", fifo = folder / "fifo.png";
    WriteBytes(rom, RandomRom(0x1000, 173));
    ASSERT_EQ(RunTiles({"export", rom, png, "--format", "2BPP"}).status, 0);
    Bytes picture = ReadBytes(png);
    ASSERT_GT(picture.size(), 12u);
    picture.resize(picture.size() - 12);  // the IEND chunk
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> closedEarly = false;
    std::thread feeder([&] {
        const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        Bytes junk;
        PutChunk(junk, "juNk", Bytes(1 << 16, 0x5A));
        const auto writeAll = [&](const Bytes& bytes) {
            for (size_t done = 0; done < bytes.size();) {
                const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
                if (wrote <= 0)
                    return false;
                done += size_t(wrote);
            }
            return true;
        };
        // 256 MiB of chunks after the image, unless the reader goes first.
        bool going = fd >= 0 && writeAll(picture);
        for (int i = 0; going && i < 4096; ++i)
            going = writeAll(junk);
        closedEarly = !going && errno == EPIPE;
        if (fd >= 0)
            close(fd);
    });
    ProgramRun run = RunTiles({"import", rom, fifo, "--format", "2BPP"});
    feeder.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, rom + ": no tile changed; the file is as it was.\n");
    EXPECT_TRUE(closedEarly) << "kelptiles read on past the image";
}

}  // namespace
