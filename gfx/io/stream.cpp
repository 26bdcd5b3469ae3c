// Making, duplicating and closing streams.
#include "gfx/io/stream.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gfx/display/error.h"
#include "gfx/io/stream_buffer.h"
#include "platform/memory.h"

namespace {

// The largest signed 32-bit value, since a stream's position is kept as an int32_t.
constexpr int32_t LARGEST_POSITION = 0x7FFFFFFF;

// Access 1 for a first mode letter "w", else 0; STREAM_BINARY for a second
// letter "b". The mode of the buffered-file and memory streams.
uint32_t AccessOfMode(const char* mode)
{
    uint32_t flags = mode[0] == 'w' ? STREAM_WRITE_ONLY : STREAM_READ_ONLY;
    // The first letter is tested before the second is read: in an empty mode, mode[1] would lie
    // past the terminator.
    if (mode[0] != '\0' && mode[1] == 'b')
        flags |= STREAM_BINARY;
    return flags;
}

// The open() flags of a stream_open mode: "r" reads, "w" creates and
// truncates, "a" creates and keeps. Any other letter opens for reading.
int OpenFlagsOfMode(const char* mode)
{
    switch (mode[0]) {
    case 'w':
        return O_WRONLY | O_CREAT | O_TRUNC;
    case 'a':
        // Without O_APPEND, writes go to the current file offset; stream_open moves that to the
        // end once.
        return O_WRONLY | O_CREAT;
    default:
        return O_RDONLY;
    }
}

uint32_t ClampedLength(off_t size)
{
    // A size of 3,000,000,000 becomes 2,147,483,647, and a negative one 0.
    return size < 0 ? 0 : size > LARGEST_POSITION ? LARGEST_POSITION : static_cast<uint32_t>(size);
}

// Opens `path` as DOS does, where a directory is not a file; gives the
// file's length too.
int OpenDescriptor(const char* path, int flags, off_t* size)
{
    int descriptor = open(path, flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status;
    // The system lets a directory be opened for reading, so it has to be recognised afterwards and
    // its descriptor closed again.
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(descriptor);
        return -1;
    }
    *size = status.st_size;
    return descriptor;
}

}  // namespace

STREAM* stream_alloc()
{
    auto* stream = static_cast<STREAM*>(AllocateMemory(sizeof(STREAM)));
    if (!stream) {
        RaiseError(ERROR_MEMORY, "Can not allocate memory for a new STREAM");
        return nullptr;
    }
    // Position, flags and failure mark start at zero, so the functions that make streams set just
    // the fields that differ.
    std::memset(stream, 0, sizeof(STREAM));
    return stream;
}

STREAM* stream_open(const char* path, const char* mode)
{
    if (!path || !mode) {
        RaiseError(ERROR_ARGUMENT, "Filename or mode not specifed in stream_open().");
        return nullptr;
    }
    // The record is allocated before the file is opened: if memory runs out, a "w" mode has not
    // yet truncated an existing file.
    STREAM* stream = stream_alloc();
    if (!stream)
        return nullptr;
    off_t size = 0;
    int descriptor = OpenDescriptor(path, OpenFlagsOfMode(mode), &size);
    if (descriptor < 0) {
        FreeMemory(stream);
        RaiseError(ERROR_FILE, "File `%s' not found.", path);
        return nullptr;
    }
    stream->handle = descriptor;
    stream->flags = STREAM_HANDLE | (mode[0] == 'r' ? STREAM_READ_ONLY : STREAM_WRITE_ONLY);
    if (mode[0] != '\0' && mode[1] == 'b')
        stream->flags |= STREAM_BINARY;
    if (mode[0] == 'r') {
        // The length is the size at opening; the first buffer is filled at once, so reading can
        // start from it.
        stream->length = ClampedLength(size);
        FillStreamBuffer(stream);
    } else {
        if (mode[0] == 'a')
            lseek(descriptor, 0, SEEK_END);
        // A file being written grows, so the size found at opening sets no limit.
        stream->length = STREAM_NO_LIMIT;
    }
    return stream;
}

STREAM* stream_from_file(FILE* file, const char* mode)
{
    STREAM* stream = stream_alloc();
    if (!stream)
        return nullptr;
    // The handle holds a descriptor, a FILE pointer or a block address, depending on the kind in
    // the flags. STREAM_OWNED is not set here, so stream_close leaves the caller's file open.
    stream->handle = reinterpret_cast<intptr_t>(file);
    stream->flags = STREAM_FILE | AccessOfMode(mode);
    // The stream takes over at the caller's current position. Where ftell fails, as on a pipe, it
    // counts from 0.
    long position = ftell(file);
    stream->pos = position < 0 ? 0 : static_cast<int32_t>(ClampedLength(position));
    struct stat status;
    stream->length = fstat(fileno(file), &status) == 0 ? ClampedLength(status.st_size) : 0;
    return stream;
}

STREAM* stream_from_memory(void* block, const char* mode, uint32_t size)
{
    STREAM* stream = stream_alloc();
    if (!stream)
        return nullptr;
    // The block stays the caller's: it must outlive the stream, and stream_close does not free it.
    stream->handle = reinterpret_cast<intptr_t>(block);
    stream->flags = STREAM_MEMORY | AccessOfMode(mode);
    stream->length = size;
    stream->blockSize = size;
    return stream;
}

STREAM* stream_memory(uint32_t size)
{
    STREAM* stream = stream_alloc();
    if (!stream)
        return nullptr;
    void* block = AllocateMemory(size);
    if (!block) {
        FreeMemory(stream);
        RaiseError(ERROR_MEMORY, "Not enough memory for a memory stream.");
        return nullptr;
    }
    stream->handle = reinterpret_cast<intptr_t>(block);
    // STREAM_OWNED makes stream_close free the block along with the record.
    stream->flags = STREAM_MEMORY | STREAM_READ_WRITE | STREAM_OWNED | STREAM_BINARY;
    stream->length = size;
    stream->blockSize = size;
    return stream;
}

STREAM* stream_dup(STREAM* stream)
{
    // Bytes waiting in a write buffer are written out first: a copy of them
    // in both records would reach the file twice.
    if (StreamKind(stream) == STREAM_HANDLE && StreamWritable(stream))
        DrainStreamBuffer(stream);
    STREAM* copy = stream_alloc();
    if (!copy)
        return nullptr;
    // Everything is copied, the buffer and position included; the cases below then replace what
    // the two records must not share.
    std::memcpy(copy, stream, sizeof(STREAM));
    switch (StreamKind(stream)) {
    case STREAM_HANDLE: {
        int descriptor = fcntl(StreamDescriptor(stream), F_DUPFD_CLOEXEC, 0);
        if (descriptor < 0) {
            FreeMemory(copy);
            RaiseError(ERROR_FILE, "Could not duplicate STREAM.");
            return nullptr;
        }
        copy->handle = descriptor;
        break;
    }
    case STREAM_FILE: {
        // fdopen needs a mode that agrees with the descriptor's access, so it is rebuilt from the
        // flags.
        const char* mode = (stream->flags & STREAM_WRITE_ONLY)
                               ? ((stream->flags & STREAM_BINARY) ? "wb" : "wt")
                               : ((stream->flags & STREAM_BINARY) ? "rb" : "rt");
        int descriptor = fcntl(fileno(StreamFile(stream)), F_DUPFD_CLOEXEC, 0);
        FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, mode);
        if (!file) {
            // When fdopen fails it leaves the descriptor open, and nothing else would close it.
            if (descriptor >= 0)
                close(descriptor);
            FreeMemory(copy);
            RaiseError(ERROR_FILE, "Could nout duplicate STREAM.");
            return nullptr;
        }
        // The library opened this buffered file, so the duplicate owns it
        // and closes it; the source's file stays the caller's.
        copy->handle = reinterpret_cast<intptr_t>(file);
        copy->flags |= STREAM_OWNED;
        break;
    }
    default:
        // Both records now point at one block. Dropping ownership in the copy means it is freed
        // once, by the source, so the copy must not be used after an owning source is closed.
        copy->flags &= ~STREAM_OWNED;
        break;
    }
    return copy;
}

int stream_close(STREAM* stream)
{
    if (!stream)
        return 0;
    int result = 0;
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        // Bytes still in the write buffer must go out while the descriptor is open.
        if (StreamWritable(stream))
            DrainStreamBuffer(stream);
        // A failed close can mean lost data, which matters to a writer only; a reader still gets
        // 0. An earlier write failure is kept when the close succeeds, so it is reported here too.
        if (close(StreamDescriptor(stream)) != 0)
            stream->writeFailed = StreamWritable(stream);
        if (stream->writeFailed)
            result = -1;
        break;
    case STREAM_FILE:
        // fclose writes out what the C library still buffers, so its failure counts as a write
        // failure. A file that is not owned is neither closed nor flushed here.
        if ((stream->flags & STREAM_OWNED) && fclose(StreamFile(stream)) != 0)
            result = StreamWritable(stream) ? -1 : 0;
        break;
    default:
        if (stream->flags & STREAM_OWNED)
            FreeMemory(StreamBlock(stream));
        break;
    }
    // The record goes whatever the result, so the pointer is dead even after -1 and closing cannot
    // be tried again.
    FreeMemory(stream);
    return result;
}
