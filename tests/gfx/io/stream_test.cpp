// Making, duplicating and closing streams, on real files.
#include "gfx/io/stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "gfx/display/error.h"
#include "platform/memory.h"
#include "scratch_files.h"
#include "support/fresh_machine.h"

namespace {

// Checks how streams are made, duplicated, flushed and closed, over files opened by path, FILE
// pointers held by the caller and memory blocks. The fixture gives each test a scratch folder and
// a cleared error state. Ownership is mostly checked by counting: a test notes the live
// allocations or open descriptors, does its work and expects the same number afterwards. Failures
// are provoked by making a chosen allocation fail, by lowering the descriptor limit or by writing
// to a full device, and the tests then compare the return value and, where an error is raised,
// ErrorFlags and ErrorText.
class StreamTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        // Cleared so that an error found by a test was raised by that test and is not left over
        // from its set-up.
        ErrorFlags = 0;
        ErrorText[0] = '\0';
    }
    ScratchFolder scratch;
};

// Counts the entries of /proc/self/fd, so it needs Linux. The iteration holds a descriptor of its
// own on that folder, which is counted too; only the difference between two calls has a meaning,
// not the number itself.
long OpenDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST_F(StreamTest, OpenSetsAccessKindAndBinaryFlags)
{
    std::string path = (scratch / "flags.bin");
    WriteBytes(path, CountingBytes(10));
    struct Case {
        const char* mode;
        uint32_t flags;
        uint32_t length;
    };
    // The order matters, because all cases share one file: "wb" and "w" truncate it, so a read
    // mode placed after them would no longer find 10 bytes. Only a 'b' in the mode sets
    // STREAM_BINARY; "rt" and "r" give the same flags.
    const Case cases[] = {
        {"rb", STREAM_READ_ONLY | STREAM_BINARY, 10},
        {"rt", STREAM_READ_ONLY, 10},
        {"r", STREAM_READ_ONLY, 10},
        {"ab", STREAM_WRITE_ONLY | STREAM_BINARY, STREAM_NO_LIMIT},
        {"wb", STREAM_WRITE_ONLY | STREAM_BINARY, STREAM_NO_LIMIT},
        {"w", STREAM_WRITE_ONLY, STREAM_NO_LIMIT},
    };
    for (const Case& c : cases) {
        STREAM* stream = stream_open(path.c_str(), c.mode);
        ASSERT_NE(stream, nullptr) << c.mode;
        EXPECT_EQ(stream->flags, c.flags) << c.mode;
        EXPECT_EQ(stream_length(stream), c.length) << c.mode;
        // This holds for "ab" too: the position starts at 0 although the file already has 10
        // bytes.
        EXPECT_EQ(stream_tell(stream), 0) << c.mode;
        EXPECT_EQ(stream->origin, 0) << c.mode;
        EXPECT_EQ(stream_close(stream), 0) << c.mode;
    }
}

TEST_F(StreamTest, OpenRefusesNullArgumentsAndChangesNothingElse)
{
    long live = LiveAllocations();
    long descriptors = OpenDescriptors();
    std::string path = (scratch / "never.bin");
    // Paired by index with modes: the path alone is null, then the mode alone, then both.
    const char* paths[] = {nullptr, path.c_str(), nullptr};
    const char* modes[] = {"rb", nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        // Reset in each round, or the flag from the first refusal would satisfy the check in the
        // next two.
        ErrorFlags = 0;
        EXPECT_EQ(stream_open(paths[i], modes[i]), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_ARGUMENT);
        EXPECT_STREQ(ErrorText, "Filename or mode not specifed in stream_open().");
    }
    EXPECT_EQ(LiveAllocations(), live);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    // The second pair names this path with a null mode, so the refusal has to come before a file
    // is created.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(StreamTest, FilesThatCannotBeOpenedAreNotFound)
{
    long live = LiveAllocations();
    std::string missing = (scratch / "missing.bin");
    std::string directory = (scratch / "folder");
    std::filesystem::create_directory(directory);
    std::string unreachable = (scratch / "no/such/place.bin");
    struct Case {
        std::string path;
        const char* mode;
    };
    // On Linux a plain read-only open of a directory succeeds, so {directory, "rb"} is refused
    // only if the library looks at what it has opened. The last case fails because the folders
    // above the file do not exist.
    const Case cases[] = {
        {missing, "rb"}, {directory, "rb"}, {directory, "wb"}, {directory, "x"}, {unreachable, "wb"},
    };
    for (const Case& c : cases) {
        ErrorFlags = 0;
        EXPECT_EQ(stream_open(c.path.c_str(), c.mode), nullptr) << c.path << " " << c.mode;
        EXPECT_EQ(ErrorFlags, ERROR_FILE);
        EXPECT_EQ(std::string(ErrorText), "File `" + c.path + "' not found.");
    }
    EXPECT_EQ(LiveAllocations(), live);
    // A failed "rb" must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(StreamTest, ARecordThatCannotBeAllocatedIsReported)
{
    std::string path = (scratch / "ten.bin");
    WriteBytes(path, CountingBytes(10));
    long descriptors = OpenDescriptors();
    uint8_t block[4];
    // Runs through four ways of making a stream, each with its first allocation failing. The
    // message is the same for all, since the record is what each of them allocates first.
    for (int which = 0; which < 4; ++which) {
        ErrorFlags = 0;
        // Armed again in each round, just before the call, so that the failure hits the stream's
        // record and not an allocation made by the test.
        FailAllocationAt(1);
        STREAM* stream = which == 0   ? stream_open(path.c_str(), "rb")
                         : which == 1 ? stream_from_memory(block, "rb", sizeof block)
                         : which == 2 ? stream_memory(16)
                                      : stream_alloc();
        EXPECT_EQ(stream, nullptr) << which;
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, "Can not allocate memory for a new STREAM");
    }
    // Matters for round 0: if the file was opened before the record was found missing, its
    // descriptor has to be closed again.
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(StreamTest, MemoryStreamOwnsItsBlock)
{
    long live = LiveAllocations();
    // The first allocation is the record and the second the 64-byte block, so this reaches the
    // step after the one in the test above and gets a different message.
    FailAllocationAt(2);
    EXPECT_EQ(stream_memory(64), nullptr);
    EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
    EXPECT_STREQ(ErrorText, "Not enough memory for a memory stream.");
    EXPECT_EQ(LiveAllocations(), live) << "the record is freed again";

    STREAM* stream = stream_memory(64);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->flags, STREAM_MEMORY | STREAM_READ_WRITE | STREAM_OWNED | STREAM_BINARY);
    EXPECT_EQ(stream_length(stream), 64u);
    EXPECT_EQ(stream_put32(0x04030201, stream), 0x04030201);
    // Writing moved the position to 4; without going back, the read would start behind the value.
    stream_seek(stream, 0, 0);
    EXPECT_EQ(stream_get32(stream), 0x04030201);
    stream_close(stream);
    // One close has to free both the block and the record, because STREAM_OWNED is set.
    EXPECT_EQ(LiveAllocations(), live);
}

TEST_F(StreamTest, CallerBlocksAndFilesStayTheCallers)
{
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The block lies on the stack, so closing must not free it; accordingly the flags checked
    // below lack STREAM_OWNED.
    STREAM* memory = stream_from_memory(block, "rb", sizeof block);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->flags, STREAM_MEMORY | STREAM_READ_ONLY | STREAM_BINARY);
    EXPECT_EQ(stream_length(memory), 8u);
    stream_close(memory);
    STREAM* writer = stream_from_memory(block, "w", 4);
    EXPECT_EQ(writer->flags, STREAM_MEMORY | STREAM_WRITE_ONLY);
    stream_close(writer);

    std::string path = (scratch / "twelve.bin");
    WriteBytes(path, CountingBytes(12));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The stream takes over the place where the FILE stands: the position starts at 5 while the
    // length is still that of the whole file, 12.
    std::fseek(file, 5, SEEK_SET);
    STREAM* buffered = stream_from_file(file, "rb");
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(buffered->flags, STREAM_FILE | STREAM_READ_ONLY | STREAM_BINARY);
    EXPECT_EQ(stream_tell(buffered), 5);
    EXPECT_EQ(stream_length(buffered), 12u);
    EXPECT_EQ(stream_getc(buffered), 5);
    stream_close(buffered);
    // Reading one byte through the stream moved the FILE itself from 5 to 6. The stream may
    // therefore not read ahead on a buffered file, or the caller would lose bytes.
    EXPECT_EQ(std::fgetc(file), 6) << "the buffered file is still open";
    std::fclose(file);
}

TEST_F(StreamTest, AppendWritesAfterTheEndAndWriteTruncates)
{
    std::string path = (scratch / "log.bin");
    WriteBytes(path, {1, 2, 3});
    STREAM* stream = stream_open(path.c_str(), "ab");
    ASSERT_NE(stream, nullptr);
    stream_putc(4, stream);
    EXPECT_EQ(stream_tell(stream), 1) << "pos counts the bytes written since opening";
    stream_close(stream);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3, 4}));

    // Opening with "wb" drops the four bytes left by the append, so one byte remains.
    stream = stream_open(path.c_str(), "wb");
    stream_putc(9, stream);
    stream_close(stream);
    EXPECT_EQ(ReadBytes(path), (Bytes{9}));
}

TEST_F(StreamTest, ThreeHundredSingleBytesAllReachTheFile)
{
    std::string path = (scratch / "three-hundred.bin");
    STREAM* stream = stream_open(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    // The values start at 7 and pass 255 on the way, so a byte of 0xFF is also written and must
    // not be taken for the -1 of a failure.
    Bytes expected = CountingBytes(300, 7);
    for (uint8_t byte : expected)
        ASSERT_EQ(stream_putc(byte, stream), byte);
    // 300 bytes make one full buffer of 256 and a rest of 44, which reaches the file only with the
    // close.
    EXPECT_EQ(ReadBytes(path).size(), 256u) << "the buffer went out when it was full";
    EXPECT_EQ(stream_close(stream), 0);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(StreamTest, FlushWritesOutTheBufferBeforeClosing)
{
    std::string path = (scratch / "flushed.bin");
    STREAM* stream = stream_open(path.c_str(), "wb");
    stream_put16(0x0201, stream);
    EXPECT_TRUE(ReadBytes(path).empty());
    EXPECT_EQ(stream_flush(stream), 0);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2}));
    // The buffer has to start empty after the flush: if it kept the two bytes already written,
    // closing would write them again before the 3.
    stream_putc(3, stream);
    stream_close(stream);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
}

TEST_F(StreamTest, FlushOfAReadStreamKeepsItsPlace)
{
    std::string path = (scratch / "read.bin");
    WriteBytes(path, CountingBytes(600));
    STREAM* stream = stream_open(path.c_str(), "rb");
    for (int i = 0; i < 3; ++i)
        stream_getc(stream);
    // There is nothing to write out on a read stream, so the flush succeeds and must not lose the
    // reading place, however much has been read ahead: byte 3 still follows bytes 0 to 2.
    EXPECT_EQ(stream_flush(stream), 0);
    EXPECT_EQ(stream_tell(stream), 3);
    EXPECT_EQ(stream_getc(stream), 3);
    stream_close(stream);
}

TEST_F(StreamTest, CloseSaysWhenTheLastBytesCouldNotBeWritten)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    STREAM* stream = stream_open("/dev/full", "wb");
    ASSERT_NE(stream, nullptr);
    // The byte only goes into the buffer. The device refuses it when the close writes it out, so
    // the result of stream_close is the one place where the loss shows.
    stream_putc(1, stream);
    EXPECT_EQ(stream_close(stream), -1);
    EXPECT_EQ(stream_close(nullptr), 0);
}

TEST_F(StreamTest, ClosingADuplicateLeavesTheMemorySourceUsable)
{
    long live = LiveAllocations();
    STREAM* source = stream_memory(8);
    stream_write("abcdefgh", 1, 8, source);
    stream_seek(source, 2, 0);
    STREAM* copy = stream_dup(source);
    ASSERT_NE(copy, nullptr);
    // Source and copy share one block. If both were marked as its owner, closing both would free
    // it twice; so the copy has to be closed before the source, or at least not used after it.
    EXPECT_EQ(copy->flags & STREAM_OWNED, 0u);
    EXPECT_EQ(stream_getc(copy), 'c');
    stream_close(copy);
    // Each has its own position: the copy's read of 'c' did not move the source on from 2.
    EXPECT_EQ(stream_getc(source), 'c');
    stream_seek(source, 0, 0);
    EXPECT_EQ(stream_getc(source), 'a');
    stream_close(source);
    EXPECT_EQ(LiveAllocations(), live);
}

TEST_F(StreamTest, DuplicateOfAFileStreamHasItsOwnHandle)
{
    std::string path = (scratch / "dup.bin");
    WriteBytes(path, CountingBytes(20));
    long descriptors = OpenDescriptors();
    STREAM* source = stream_open(path.c_str(), "rb");
    stream_getc(source);
    STREAM* copy = stream_dup(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->handle, source->handle);
    EXPECT_EQ(stream_tell(copy), 1);
    EXPECT_EQ(stream_getc(copy), 1) << "the copied buffer";
    // The source is closed first, so the copy has to go on without the source's handle.
    stream_close(source);
    stream_seek(copy, 10, 0);
    EXPECT_EQ(stream_getc(copy), 10);
    stream_close(copy);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(StreamTest, DuplicatingAWriteStreamWritesItsBytesOnce)
{
    std::string path = (scratch / "dup-write.bin");
    STREAM* source = stream_open(path.c_str(), "wb");
    stream_write("abc", 1, 3, source);
    stream_putc('d', source);
    // "abcd" is still in the source's buffer here. It has to be written out before the copy is
    // made, or both streams would hold the four bytes and write them twice.
    STREAM* copy = stream_dup(source);
    ASSERT_NE(copy, nullptr);
    stream_putc('e', copy);
    stream_close(copy);
    // 'f' must land behind the 'e' of the copy, at offset 5, and not over it at offset 4, where
    // the source stood when it was duplicated.
    stream_putc('f', source);
    stream_close(source);
    EXPECT_EQ(ReadBytes(path), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST_F(StreamTest, DuplicateOfABufferedFileStreamClosesItsOwnFile)
{
    std::string path = (scratch / "buffered.bin");
    WriteBytes(path, CountingBytes(30));
    FILE* file = std::fopen(path.c_str(), "rb");
    // Counted with the caller's file already open. Making the source adds no descriptor and the
    // copy adds one; were the caller's file closed along with a stream, the count at the end would
    // be one too low.
    long descriptors = OpenDescriptors();
    STREAM* source = stream_from_file(file, "rb");
    STREAM* copy = stream_dup(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->handle, source->handle);
    EXPECT_EQ(OpenDescriptors(), descriptors + 1);
    stream_close(copy);
    stream_close(source);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(std::fgetc(file), 0) << "the caller's file stays open";
    std::fclose(file);
}

// While alive, the process can open no more descriptors.
class DescriptorsExhausted {
public:
    // The limit is one more than the highest number a descriptor may have. With 0 to 6 open,
    // F_DUPFD returns 7, the lowest free number; it is given back at once, and a limit of 7 then
    // leaves only the numbers already in use. Descriptors that are open keep working, but closing
    // one of them during this object's life would make room again.
    DescriptorsExhausted()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        int lowestFree = fcntl(0, F_DUPFD, 0);
        close(lowestFree);
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        rlimit tight = saved_;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~DescriptorsExhausted() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(StreamTest, FailedDuplicatesAreReported)
{
    std::string path = (scratch / "dup-fail.bin");
    WriteBytes(path, CountingBytes(4));
    FILE* file = std::fopen(path.c_str(), "rb");
    STREAM* handle = stream_open(path.c_str(), "rb");
    STREAM* buffered = stream_from_file(file, "rb");
    // Taken after the three opens, so it stands for the sources alone, and a failed duplicate must
    // bring the count back to it.
    long live = LiveAllocations();
    {
        // Lives only in this block: the allocation case below needs descriptors to be available
        // again, so that the memory is what fails.
        DescriptorsExhausted exhausted;
        EXPECT_EQ(stream_dup(handle), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_FILE);
        EXPECT_STREQ(ErrorText, "Could not duplicate STREAM.");
        ErrorFlags = 0;
        EXPECT_EQ(stream_dup(buffered), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_FILE);
        // This text differs by one letter from the one for a handle stream, so the check also
        // tells which of the two was reported.
        EXPECT_STREQ(ErrorText, "Could nout duplicate STREAM.");
    }
    ErrorFlags = 0;
    FailAllocationAt(1);
    EXPECT_EQ(stream_dup(buffered), nullptr);
    EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
    EXPECT_EQ(LiveAllocations(), live);
    EXPECT_EQ(stream_getc(handle), 0) << "the sources still work";
    EXPECT_EQ(stream_getc(buffered), 0);
    stream_close(handle);
    stream_close(buffered);
    std::fclose(file);
}

}  // namespace
