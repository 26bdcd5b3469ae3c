// Transfers, seeking and windows. Every case runs on the three kinds of
// stream over the same bytes, a file opened by the library, a buffered file
// and a memory block, and must come out the same on each.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gfx/io/stream.h"
#include "scratch_files.h"
#include "support/fresh_machine.h"

namespace {

// Drives reads, writes, seeks and window changes through a fixture that hides what lies behind the
// stream. Reader puts the given bytes behind a read stream, Writer prepares a target of a given
// capacity, and Written closes the stream before it fetches the result, so nothing may be done
// with the stream after it. The fixture keeps one stream at a time, and TearDown closes what a
// test leaves open. Where the kinds differ, as in the size of a written file, the helpers even it
// out. The last test stands outside the fixture and looks at memory blocks alone.
enum class Kind { Handle, BufferedFile, Memory };

// GoogleTest appends the result to the test's name, so each name has to be unique and made of
// letters, digits or underscores.
std::string KindName(const ::testing::TestParamInfo<Kind>& info)
{
    switch (info.param) {
    case Kind::Handle:
        return "Handle";
    case Kind::BufferedFile:
        return "BufferedFile";
    default:
        return "Memory";
    }
}

class StreamTransferTest : public FreshMachine, public ::testing::WithParamInterface<Kind> {
protected:
    void TearDown() override
    {
        // Closed before the base class takes down what its set-up made.
        Close();
        FreshMachine::TearDown();
    }

    // A read stream of the kind under test over `bytes`.
    STREAM* Reader(const Bytes& bytes)
    {
        std::string path = (scratch_ / "source.bin");
        WriteBytes(path, bytes);
        // A memory stream reads from the caller's block, so the bytes are kept in a member that
        // outlives this call; the argument may be a temporary.
        block_ = bytes;
        switch (GetParam()) {
        case Kind::Handle:
            stream_ = stream_open(path.c_str(), "rb");
            break;
        case Kind::BufferedFile:
            file_ = std::fopen(path.c_str(), "rb");
            stream_ = stream_from_file(file_, "rb");
            break;
        case Kind::Memory:
            stream_ = stream_from_memory(block_.data(), "rb", static_cast<uint32_t>(block_.size()));
            break;
        }
        // An ASSERT would not compile here, as it returns without a value; a test goes on with the
        // null pointer after this failure.
        EXPECT_NE(stream_, nullptr);
        return stream_;
    }

    // A write stream of the kind under test with room for `capacity` bytes
    // (a buffered-file stream writes only within the file's length, so its
    // file starts with that many zeros, as does the block).
    STREAM* Writer(size_t capacity)
    {
        path_ = (scratch_ / "written.bin");
        capacity_ = capacity;
        block_.assign(capacity, 0);
        switch (GetParam()) {
        case Kind::Handle:
            stream_ = stream_open(path_.c_str(), "wb");
            break;
        case Kind::BufferedFile:
            WriteBytes(path_, block_);
            // "r+b" keeps the zeros just written, while "wb" would cut the file to nothing and
            // leave the stream a length of 0.
            file_ = std::fopen(path_.c_str(), "r+b");
            stream_ = stream_from_file(file_, "wb");
            break;
        case Kind::Memory:
            stream_ = stream_from_memory(block_.data(), "wb", static_cast<uint32_t>(capacity));
            break;
        }
        EXPECT_NE(stream_, nullptr);
        return stream_;
    }

    // Closes the writer; what it left, cut to the capacity asked for (a
    // file written through a handle holds only what was written).
    Bytes Written()
    {
        // Has to come first: bytes may still wait in the stream's buffer or in the FILE's, and
        // reach the file only on closing.
        Close();
        Bytes bytes = GetParam() == Kind::Memory ? block_ : ReadBytes(path_);
        if (GetParam() != Kind::Handle) {
            // Writes must not have made the file or the block longer than it was at the start.
            EXPECT_EQ(bytes.size(), capacity_);
        }
        return bytes;
    }

    // The stream goes before the FILE it works on, which stream_close leaves open. Both pointers
    // are cleared, so the second call, from TearDown after Written, does nothing.
    void Close()
    {
        if (stream_)
            stream_close(stream_);
        stream_ = nullptr;
        if (file_)
            std::fclose(file_);
        file_ = nullptr;
    }

    // Drops the trailing zeros a pre-sized file or block keeps.
    Bytes Trimmed(Bytes bytes, size_t written)
    {
        // A file written through a handle is left uncut, so that its true length takes part in the
        // comparison.
        if (GetParam() != Kind::Handle)
            bytes.resize(written);
        return bytes;
    }

    ScratchFolder scratch_;
    STREAM* stream_ = nullptr;
    FILE* file_ = nullptr;
    // A memory stream points into this vector, so it must not be resized or assigned while such a
    // stream is open.
    Bytes block_;
    std::string path_;
    size_t capacity_ = 0;
};

INSTANTIATE_TEST_SUITE_P(EveryKind, StreamTransferTest,
                         ::testing::Values(Kind::Handle, Kind::BufferedFile, Kind::Memory), KindName);

TEST_P(StreamTransferTest, ElevenGetcsOnTenBytesMeetTheEnd)
{
    STREAM* stream = Reader(CountingBytes(10, 100));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(stream_getc(stream), 100 + i);
    // Reading the tenth and last byte does not set the end mark; only the eleventh read, which
    // finds nothing, does. That read leaves the position at 10, and a seek clears the mark.
    EXPECT_EQ(stream_eof(stream), 0);
    EXPECT_EQ(stream_getc(stream), -1);
    EXPECT_EQ(stream_eof(stream), 1);
    EXPECT_EQ(stream_tell(stream), 10);
    EXPECT_EQ(stream_seek(stream, 0, 0), 0);
    EXPECT_EQ(stream_eof(stream), 0);
    EXPECT_EQ(stream_getc(stream), 100);
}

TEST_P(StreamTransferTest, BlockReadsAreCutAtTheLength)
{
    STREAM* stream = Reader(CountingBytes(20));
    stream_seek(stream, 10, 0);
    uint8_t items[16] = {};
    // 16 bytes are asked for at position 10 of 20, so 10 come. The result counts whole items, 10 /
    // 4 = 2, but the two bytes of the broken third item are delivered as well and the position
    // moves by all 10.
    EXPECT_EQ(stream_read(items, 4, 4, stream), 2u);
    EXPECT_EQ(stream_tell(stream), 20);
    EXPECT_EQ(items[0], 10);
    EXPECT_EQ(items[9], 19);
    EXPECT_EQ(items[10], 0) << "nothing past the cut";
    EXPECT_EQ(stream_eof(stream), 0) << "some bytes came";
    EXPECT_EQ(stream_read(items, 1, 4, stream), 0u);
    EXPECT_EQ(stream_eof(stream), 1);
    // With an item size of 0 the count cannot come from a division by the size; the answer is
    // simply 0.
    EXPECT_EQ(stream_read(items, 0, 4, stream), 0u);
}

TEST_P(StreamTransferTest, ByteAndBlockReadsInterleave)
{
    // Long enough that the handle stream's buffer is refilled several times.
    Bytes bytes = CountingBytes(1000, 3);
    STREAM* stream = Reader(bytes);
    Bytes seen;
    uint8_t chunk[37];
    while (seen.size() < bytes.size()) {
        // A full round takes 250 single bytes and a block of 37, so the change from one to the
        // other falls at a different place in the buffer each time. The size check stops the
        // single reads at byte 1000, before a -1 could be stored as 0xFF; the block read after it
        // then gets 0 bytes.
        for (int i = 0; i < 250 && seen.size() < bytes.size(); ++i)
            seen.push_back(static_cast<uint8_t>(stream_getc(stream)));
        size_t got = stream_read(chunk, 1, sizeof chunk, stream);
        seen.insert(seen.end(), chunk, chunk + got);
    }
    EXPECT_EQ(seen, bytes);
    EXPECT_EQ(stream_getc(stream), -1);
}

TEST_P(StreamTransferTest, LittleEndianValuesAndMissingBytes)
{
    // These 9 bytes are taken as 2, then 4, which leaves CD, AB and EF for the second
    // stream_get32. The missing fourth byte counts as -1, which fills bits 24 to 31 and gives
    // 0xFFEFABCD.
    STREAM* stream = Reader({0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0xEF});
    EXPECT_EQ(stream_get16(stream), 0x1234);
    EXPECT_EQ(stream_get32(stream), 0x12345678);
    // Two bytes left: the missing ones set every bit from their place up.
    EXPECT_EQ(static_cast<uint32_t>(stream_get32(stream)), 0xFFEFABCDu);
    EXPECT_EQ(stream_eof(stream), 1);
    stream_seek(stream, 8, 0);
    // Only EF is left at position 8. The missing high byte sets all bits from 8 up, so the result
    // is a negative int and not 0xFFEF.
    EXPECT_EQ(stream_get16(stream), static_cast<int>(0xFFFFFFEFu));
}

TEST_P(StreamTransferTest, SeekFromStartCurrentAndEnd)
{
    STREAM* stream = Reader(CountingBytes(50));
    EXPECT_EQ(stream_seek(stream, 20, 0), 20);
    EXPECT_EQ(stream_getc(stream), 20);
    // The read before left the position at 21, and 21 + 5 = 26. The count starts from the place
    // the caller has reached, not from where a buffer has read ahead to.
    EXPECT_EQ(stream_seek(stream, 5, 1), 26);
    EXPECT_EQ(stream_getc(stream), 26);
    EXPECT_EQ(stream_seek(stream, -3, 1), 24);
    // Mode 2 counts from the length: 50 - 2 = 48.
    EXPECT_EQ(stream_seek(stream, -2, 2), 48);
    EXPECT_EQ(stream_getc(stream), 48);
    EXPECT_EQ(stream_tell(stream), 49);
}

TEST_P(StreamTransferTest, PositionsPastTheLengthTransferNothing)
{
    STREAM* stream = Reader(CountingBytes(16));
    // A seek beyond the end is allowed and the position stays at 40. What is left, 16 - 40, would
    // be huge as an unsigned number, so the transfers have to compare before they subtract.
    stream_seek(stream, 40, 0);
    uint8_t buffer[8] = {};
    EXPECT_EQ(stream_read(buffer, 1, sizeof buffer, stream), 0u);
    EXPECT_EQ(stream_eof(stream), 1);
    stream_seek(stream, 40, 0);
    EXPECT_EQ(stream_getc(stream), -1);
    EXPECT_EQ(stream_tell(stream), 40);
}

TEST_P(StreamTransferTest, OriginMovesPositionZero)
{
    STREAM* stream = Reader(CountingBytes(30));
    stream_seek(stream, 8, 0);
    // Positions are counted from the origin: the absolute place stays 8, and 8 - 8 gives 0. Later,
    // position 4 is the absolute place 12, and after reading there the stream stands at 13.
    stream_set_origin(stream, 8);
    EXPECT_EQ(stream_tell(stream), 0);
    EXPECT_EQ(stream_seek(stream, 0, 0), 0);
    EXPECT_EQ(stream_getc(stream), 8);
    stream_seek(stream, 4, 0);
    EXPECT_EQ(stream_getc(stream), 12);
    stream_set_origin(stream, 0);
    EXPECT_EQ(stream_tell(stream), 13) << "the absolute place stays";
}

TEST_P(StreamTransferTest, LengthClosesTheWindow)
{
    STREAM* stream = Reader(CountingBytes(30));
    stream_seek(stream, 10, 0);
    stream_set_origin(stream, 10);
    // The length counts from the origin, so the window holds the bytes 10 to 13. The file goes on
    // after them, but the fifth read still meets the end.
    stream_set_length(stream, 4);
    EXPECT_EQ(stream_length(stream), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stream_getc(stream), 10 + i);
    EXPECT_EQ(stream_getc(stream), -1);
    stream_seek(stream, 1, 0);
    uint8_t buffer[10] = {};
    EXPECT_EQ(stream_read(buffer, 1, sizeof buffer, stream), 3u);
    EXPECT_EQ(buffer[0], 11);
    EXPECT_EQ(buffer[2], 13);
}

TEST_P(StreamTransferTest, AWindowPastTheDataEndsWithTheData)
{
    // Moving the origin keeps the length, so the window now reaches 8 bytes
    // past the end of the data: those bytes do not exist.
    STREAM* stream = Reader(CountingBytes(20));
    stream_seek(stream, 8, 0);
    stream_set_origin(stream, 8);
    uint8_t buffer[32] = {};
    // The window runs from 8 to 8 + 20 = 28, but the data stops at 20, which leaves 12 bytes.
    EXPECT_EQ(stream_read(buffer, 1, sizeof buffer, stream), 12u);
    stream_seek(stream, 11, 0);
    EXPECT_EQ(stream_getc(stream), 19);
    // Position 12 is still inside the window of 20, so the length alone would let this read pass;
    // the end of the data has to stop it.
    EXPECT_EQ(stream_getc(stream), -1);
    EXPECT_EQ(stream_eof(stream), 1);
}

TEST_P(StreamTransferTest, ReadStreamsRefuseWrites)
{
    STREAM* stream = Reader(CountingBytes(8));
    EXPECT_EQ(stream_putc(1, stream), -1);
    EXPECT_EQ(stream_write("ab", 1, 2, stream), 0u);
    // A refused write is not an end of data: it sets no mark and does not move the position, so
    // the next read still gets byte 0.
    EXPECT_EQ(stream_eof(stream), 0);
    EXPECT_EQ(stream_getc(stream), 0);
}

TEST_P(StreamTransferTest, WriteStreamsRefuseReadsWithoutMeetingTheEnd)
{
    STREAM* stream = Writer(16);
    EXPECT_EQ(stream_getc(stream), -1);
    // Here -1 means that the stream cannot be read, so the mark must stay clear.
    EXPECT_EQ(stream_eof(stream), 0);
    uint8_t buffer[4];
    EXPECT_EQ(stream_read(buffer, 1, 4, stream), 0u);
    EXPECT_EQ(stream_eof(stream), 0);
    // c comes back; a buffered file gives the runtime's result, the byte.
    EXPECT_EQ(stream_putc(0x1FF, stream), GetParam() == Kind::BufferedFile ? 0xFF : 0x1FF);
    EXPECT_EQ(Written()[0], 0xFF) << "the low 8 bits are written";
}

TEST_P(StreamTransferTest, EveryWriteReachesItsPlace)
{
    // The writes add up to 300 + 2 + 4 + 10 = 316 bytes, and one more at the end. That is more
    // than the 256 bytes a handle stream buffers, so the first part has already gone out when the
    // test seeks back.
    STREAM* stream = Writer(400);
    Bytes expected;
    for (int i = 0; i < 300; ++i) {
        stream_putc(i, stream);
        expected.push_back(static_cast<uint8_t>(i));
    }
    EXPECT_EQ(stream_put16(0xA1B2, stream), 0xA1B2);
    EXPECT_EQ(stream_put32(0x0C0D0E0F, stream), 0x0C0D0E0F);
    expected.insert(expected.end(), {0xB2, 0xA1, 0x0F, 0x0E, 0x0D, 0x0C});
    const char text[] = "kelp-block";
    // Five items of 2 bytes take the 10 letters and leave out the terminating zero.
    EXPECT_EQ(stream_write(text, 2, 5, stream), 5u);
    expected.insert(expected.end(), text, text + 10);
    EXPECT_EQ(stream_tell(stream), 316);
    // Back over bytes already handed over, and on again from the end.
    stream_seek(stream, 5, 0);
    stream_putc(0xEE, stream);
    expected[5] = 0xEE;
    stream_seek(stream, 316, 0);
    stream_putc(0x77, stream);
    expected.push_back(0x77);
    EXPECT_EQ(Trimmed(Written(), expected.size()), expected);
}

TEST_P(StreamTransferTest, WritesStopAtTheLength)
{
    STREAM* stream = Writer(32);
    stream_set_length(stream, 6);
    EXPECT_EQ(stream_write("abcd", 1, 4, stream), 4u);
    // Two of the 6 bytes are left, so "ef" goes out and "gh" does not: one whole item of the two.
    EXPECT_EQ(stream_write("efgh", 2, 2, stream), 1u) << "only whole items count";
    EXPECT_EQ(stream_putc('x', stream), -1);
    EXPECT_EQ(stream_eof(stream), 1);
    EXPECT_EQ(stream_putc('y', stream), -1);
    EXPECT_EQ(Trimmed(Written(), 6), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST_P(StreamTransferTest, WritesThroughAWindowLandInsideIt)
{
    STREAM* stream = Writer(16);
    stream_seek(stream, 4, 0);
    stream_set_origin(stream, 4);
    stream_set_length(stream, 2);
    // The low byte goes first, so 11 and 22 fill the two places of the window and 33 and 44 are
    // dropped. The 0x99 then replaces the 11 at the absolute place 4. In a file written through a
    // handle, the four skipped bytes in front read as zeros.
    stream_put32(0x44332211, stream);
    EXPECT_EQ(stream_seek(stream, 0, 0), 0);
    stream_putc(0x99, stream);
    Bytes expected = {0, 0, 0, 0, 0x99, 0x22};
    EXPECT_EQ(Trimmed(Written(), expected.size()), expected);
}

// A window on a block that reaches past its end never leaves the block.
TEST(MemoryStreamBlock, WindowsPastTheBlockStayInsideIt)
{
    Bytes block = CountingBytes(8);
    STREAM* stream = stream_from_memory(block.data(), "w", 8);
    stream_seek(stream, 6, 0);
    stream_set_origin(stream, 6);
    // The window reaches to 6 + 8 = 14, but the block ends at 8, so only "ab" fits.
    EXPECT_EQ(stream_write("abcd", 1, 4, stream), 2u);
    EXPECT_EQ(stream_putc('z', stream), -1);
    // 100 before the origin lies in front of the block, where a write must be refused just as it
    // is behind it.
    stream_seek(stream, -100, 0);
    EXPECT_EQ(stream_putc('z', stream), -1);
    stream_close(stream);
    EXPECT_EQ(block, (Bytes{0, 1, 2, 3, 4, 5, 'a', 'b'}));

    stream = stream_memory(4);
    // 10 past the end of a 4-byte block would be 14. The stream stays where it was, and the result
    // is that position, 0.
    EXPECT_EQ(stream_seek(stream, 10, 2), 0) << "a writable block keeps its place";
    stream_close(stream);
}

}  // namespace
