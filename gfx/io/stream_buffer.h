// Shared by the stream sources (not part of the library's interface): the
// kind and access tests, position arithmetic, and the handle stream's buffer.
// Implemented in gfx/io/stream_buffer.cpp.
#pragma once
#include <cstdint>
#include <cstdio>

#include "gfx/io/stream.h"

inline uint32_t StreamKind(const STREAM* stream)
{
    return stream->flags & STREAM_KIND_MASK;
}

inline bool StreamReadable(const STREAM* stream)
{
    return (stream->flags & STREAM_ACCESS_MASK) != STREAM_WRITE_ONLY;
}

inline bool StreamWritable(const STREAM* stream)
{
    return (stream->flags & STREAM_ACCESS_MASK) != STREAM_READ_ONLY;
}

inline int StreamDescriptor(const STREAM* stream)
{
    return static_cast<int>(stream->handle);
}

inline FILE* StreamFile(const STREAM* stream)
{
    return reinterpret_cast<FILE*>(stream->handle);
}

inline uint8_t* StreamBlock(const STREAM* stream)
{
    return reinterpret_cast<uint8_t*>(stream->handle);
}

// Positions wrap as 32-bit values instead of overflowing.
inline int32_t AddToPosition(int32_t position, int64_t delta)
{
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(delta));
}

// The absolute place in the file or block of the current position.
inline int64_t StreamAbsolute(const STREAM* stream)
{
    return static_cast<int64_t>(stream->origin) + stream->pos;
}

// Handle streams: reads up to 256 bytes from where the handle stands into the
// buffer and starts it over. Other kinds: nothing.
void FillStreamBuffer(STREAM* stream);
// Handle streams: writes out the bytes held in the buffer and starts it over.
// A failed write is remembered for stream_close. Other kinds: nothing.
// False when the bytes could not be written.
bool DrainStreamBuffer(STREAM* stream);

// read() and write() until `size` bytes moved or the file refuses; the bytes
// moved.
size_t ReadDescriptor(int descriptor, void* buffer, size_t size);
size_t WriteDescriptor(int descriptor, const void* buffer, size_t size);
