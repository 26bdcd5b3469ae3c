// Byte, word and block transfers, seeking and the window of a stream.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "gfx/io/stream.h"
#include "gfx/io/stream_buffer.h"

namespace {

// Bytes left before `length`; none once pos stands at or past it (a seek may
// put it there).
uint64_t RoomBeforeLength(const STREAM* stream)
{
    uint32_t pos = static_cast<uint32_t>(stream->pos);
    return pos < stream->length ? stream->length - pos : 0;
}

// How many of `wanted` bytes of a memory stream's block lie at and after the
// current position; none when the position is outside the block.
uint64_t RoomInBlock(const STREAM* stream, uint64_t wanted)
{
    int64_t at = StreamAbsolute(stream);
    if (at < 0 || at >= static_cast<int64_t>(stream->blockSize))
        return 0;
    return std::min<uint64_t>(wanted, stream->blockSize - static_cast<uint64_t>(at));
}

// The next byte of the file or block behind the stream, or -1 when there is
// none (a window that reaches past the end of its file or block).
int TakeByte(STREAM* stream)
{
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        if (stream->bufpos >= stream->buffered && stream->buffered == STREAM_BUFFER_SIZE)
            FillStreamBuffer(stream);
        if (stream->bufpos >= stream->buffered)
            return -1;
        return stream->buffer[stream->bufpos++];
    case STREAM_FILE:
        return fgetc(StreamFile(stream));
    default:
        if (RoomInBlock(stream, 1) == 0)
            return -1;
        return StreamBlock(stream)[StreamAbsolute(stream)];
    }
}

// Puts one byte; the runtime's result for a buffered file, else 0, or -1 when
// it has nowhere to go.
int PutByte(STREAM* stream, uint8_t byte)
{
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        if (stream->bufpos >= STREAM_BUFFER_SIZE)
            DrainStreamBuffer(stream);
        stream->buffer[stream->bufpos++] = byte;
        return 0;
    case STREAM_FILE:
        return fputc(byte, StreamFile(stream));
    default:
        if (RoomInBlock(stream, 1) == 0)
            return -1;
        StreamBlock(stream)[StreamAbsolute(stream)] = byte;
        return 0;
    }
}

// Whether a single-byte transfer may go ahead; meeting `length` sets the end.
bool ByteTransferAllowed(STREAM* stream, bool accessAllowed)
{
    if ((stream->flags & STREAM_END) || !accessAllowed)
        return false;
    if (RoomBeforeLength(stream) == 0) {
        stream->flags |= STREAM_END;
        return false;
    }
    return true;
}

// The byte count of `count` items of `size`, cut at `length`.
uint64_t BlockBytes(const STREAM* stream, size_t size, size_t count)
{
    size_t bytes;
    if (__builtin_mul_overflow(size, count, &bytes))
        bytes = SIZE_MAX;
    return std::min<uint64_t>(bytes, RoomBeforeLength(stream));
}

size_t FinishBlock(STREAM* stream, uint64_t moved, size_t size)
{
    stream->pos = AddToPosition(stream->pos, static_cast<int64_t>(moved));
    if (moved == 0)
        stream->flags |= STREAM_END;
    return moved / size;
}

// Moves a handle stream's file to the current position (a no-op when it
// stands there already).
void SeekHandleToPosition(STREAM* stream)
{
    lseek(StreamDescriptor(stream), static_cast<off_t>(StreamAbsolute(stream)), SEEK_SET);
}

}  // namespace

int stream_getc(STREAM* stream)
{
    if (!ByteTransferAllowed(stream, StreamReadable(stream)))
        return -1;
    int c = TakeByte(stream);
    if (c < 0) {
        stream->flags |= STREAM_END;
        return -1;
    }
    stream->pos = AddToPosition(stream->pos, 1);
    return c;
}

int stream_putc(int c, STREAM* stream)
{
    if (!ByteTransferAllowed(stream, StreamWritable(stream)))
        return -1;
    int result = PutByte(stream, static_cast<uint8_t>(c));
    if (result < 0) {
        if (StreamKind(stream) == STREAM_MEMORY)
            stream->flags |= STREAM_END;
        return result;
    }
    stream->pos = AddToPosition(stream->pos, 1);
    return StreamKind(stream) == STREAM_FILE ? result : c;
}

int stream_get16(STREAM* stream)
{
    int low = stream_getc(stream);
    int high = stream_getc(stream);
    return low | (high << 8);
}

int32_t stream_get32(STREAM* stream)
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(stream_getc(stream)) << shift;
    return static_cast<int32_t>(value);
}

int stream_put16(int v, STREAM* stream)
{
    stream_putc(v & 0xFF, stream);
    stream_putc((v >> 8) & 0xFF, stream);
    return v;
}

int32_t stream_put32(int32_t v, STREAM* stream)
{
    uint32_t bits = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        stream_putc((bits >> shift) & 0xFF, stream);
    return v;
}

size_t stream_read(void* buffer, size_t size, size_t count, STREAM* stream)
{
    if (size == 0 || !StreamReadable(stream))
        return 0;
    uint64_t wanted = BlockBytes(stream, size, count);
    uint64_t got = 0;
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        SeekHandleToPosition(stream);
        got = ReadDescriptor(StreamDescriptor(stream), buffer, wanted);
        FillStreamBuffer(stream);
        break;
    case STREAM_FILE:
        got = fread(buffer, 1, wanted, StreamFile(stream));
        break;
    default:
        got = RoomInBlock(stream, wanted);
        if (got)
            std::memcpy(buffer, StreamBlock(stream) + StreamAbsolute(stream), got);
        break;
    }
    return FinishBlock(stream, got, size);
}

size_t stream_write(const void* buffer, size_t size, size_t count, STREAM* stream)
{
    if (size == 0 || !StreamWritable(stream))
        return 0;
    uint64_t wanted = BlockBytes(stream, size, count);
    uint64_t put = 0;
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        DrainStreamBuffer(stream);
        put = WriteDescriptor(StreamDescriptor(stream), buffer, wanted);
        break;
    case STREAM_FILE:
        put = fwrite(buffer, 1, wanted, StreamFile(stream));
        break;
    default:
        put = RoomInBlock(stream, wanted);
        if (put)
            std::memcpy(StreamBlock(stream) + StreamAbsolute(stream), buffer, put);
        break;
    }
    return FinishBlock(stream, put, size);
}

int32_t stream_seek(STREAM* stream, int32_t offset, int whence)
{
    int64_t target = whence == 1 ? static_cast<int64_t>(stream->pos) + offset : offset;
    switch (StreamKind(stream)) {
    case STREAM_HANDLE: {
        if (StreamWritable(stream))
            DrainStreamBuffer(stream);
        int descriptor = StreamDescriptor(stream);
        off_t at = whence == 2 ? lseek(descriptor, offset, SEEK_END)
                               : lseek(descriptor, stream->origin + target, SEEK_SET);
        if (at >= 0)
            stream->pos = AddToPosition(static_cast<int32_t>(at), -int64_t{stream->origin});
        else
            SeekHandleToPosition(stream);  // refused (before the start): stay
        if (StreamReadable(stream))
            FillStreamBuffer(stream);
        break;
    }
    case STREAM_FILE: {
        FILE* file = StreamFile(stream);
        if (whence == 2)
            fseek(file, offset, SEEK_END);
        else
            fseek(file, static_cast<long>(stream->origin + target), SEEK_SET);
        long at = ftell(file);
        if (at >= 0)
            stream->pos = AddToPosition(static_cast<int32_t>(at), -int64_t{stream->origin});
        break;
    }
    default:
        if (whence != 2)
            stream->pos = AddToPosition(0, target);
        else if (!StreamWritable(stream))
            stream->pos = AddToPosition(static_cast<int32_t>(stream->length), offset);
        // A writable block has no end but its limit: the position stays.
        break;
    }
    stream->flags &= ~STREAM_END;
    return stream->pos;
}

int32_t stream_tell(STREAM* stream)
{
    return stream->pos;
}

uint32_t stream_length(STREAM* stream)
{
    return stream->length;
}

int stream_eof(STREAM* stream)
{
    return (stream->flags & STREAM_END) ? 1 : 0;
}

void stream_set_origin(STREAM* stream, int32_t o)
{
    stream->pos = AddToPosition(stream->pos, int64_t{stream->origin} - o);
    stream->origin = o;
}

void stream_set_length(STREAM* stream, uint32_t n)
{
    stream->length = n;
}

int stream_flush(STREAM* stream)
{
    switch (StreamKind(stream)) {
    case STREAM_HANDLE:
        if (StreamWritable(stream))
            return DrainStreamBuffer(stream) ? 0 : -1;
        // A read stream takes the bytes at its position afresh.
        SeekHandleToPosition(stream);
        FillStreamBuffer(stream);
        return 0;
    case STREAM_FILE:
        return fflush(StreamFile(stream));
    default:
        return 0;
    }
}
