// The handle stream's 256-byte buffer and the runtime's file calls under it.
#include "gfx/io/stream_buffer.h"

#include <cerrno>
#include <unistd.h>

size_t ReadDescriptor(int descriptor, void* buffer, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t got = read(descriptor, bytes + done, size - done);
        // A signal that arrives before any byte has moved makes read fail with EINTR; the call is
        // repeated, not taken as the end.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; an error stops here too, so callers see only a short count.
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

size_t WriteDescriptor(int descriptor, const void* buffer, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(descriptor, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    return done;
}

void FillStreamBuffer(STREAM* stream)
{
    if (StreamKind(stream) != STREAM_HANDLE)
        return;
    size_t got = ReadDescriptor(StreamDescriptor(stream), stream->buffer, STREAM_BUFFER_SIZE);
    // TakeByte refills only after a full buffer, so a count below 256 also marks the end.
    stream->buffered = static_cast<int32_t>(got);
    stream->bufpos = 0;
}

bool DrainStreamBuffer(STREAM* stream)
{
    if (StreamKind(stream) != STREAM_HANDLE)
        return true;
    size_t held = static_cast<size_t>(stream->bufpos);
    bool written = WriteDescriptor(StreamDescriptor(stream), stream->buffer, held) == held;
    if (!written)
        stream->writeFailed = 1;
    // Reset even after a failure: PutByte ignores the result and stores at bufpos next, which must
    // lie inside the buffer. The refused bytes are dropped.
    stream->bufpos = 0;
    return written;
}
