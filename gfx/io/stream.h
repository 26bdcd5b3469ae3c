// Byte streams over a file opened by the library (a handle stream, buffered
// 256 bytes at a time), over an open buffered file of the runtime library, or
// over a block of memory. Every stream can be limited to a window of its file
// or block: positions count from `origin` and stop at `length`.
//
// Creation is in gfx/io/stream.cpp, byte and block transfers and seeking in
// gfx/io/stream_transfer.cpp, the bit operations in gfx/io/stream_bits.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// flags, bits 0-1: access.
constexpr uint32_t STREAM_ACCESS_MASK = 0x03;
constexpr uint32_t STREAM_READ_ONLY = 0x00;
constexpr uint32_t STREAM_WRITE_ONLY = 0x01;
constexpr uint32_t STREAM_READ_WRITE = 0x02;
// flags, bits 2-3: kind.
constexpr uint32_t STREAM_KIND_MASK = 0x0C;
constexpr uint32_t STREAM_HANDLE = 0x00;
constexpr uint32_t STREAM_FILE = 0x04;
constexpr uint32_t STREAM_MEMORY = 0x08;
// The memory block belongs to the stream and is freed with it; on a
// buffered-file stream (a duplicate's), the library opened the file and the
// stream closes it.
constexpr uint32_t STREAM_OWNED = 0x10;
// Made with a second mode letter "b".
constexpr uint32_t STREAM_BINARY = 0x80;
// Set when a single-byte transfer meets `length` or a block transfer moves no
// bytes; cleared only by stream_seek. While set, stream_getc and stream_putc
// fail at once.
constexpr uint32_t STREAM_END = 0x8000;

constexpr uint32_t STREAM_NO_LIMIT = 0xFFFFFFFF;
constexpr int STREAM_BUFFER_SIZE = 256;

struct STREAM {
    // Handle stream: the file descriptor. Buffered-file stream: the FILE*.
    // Memory stream: the address of the block.
    intptr_t handle;
    uint32_t flags;
    int32_t pos;       // current position, counted from origin
    int32_t bufpos;    // handle streams: next byte to read, or next free byte
    uint32_t bitbuf;   // accumulator of the bit operations
    int32_t bitcount;  // bits held in bitbuf
    int32_t origin;    // absolute position of position 0
    uint32_t length;   // limit of pos; STREAM_NO_LIMIT for none
    uint8_t buffer[STREAM_BUFFER_SIZE];
    // Guards of our own. A handle stream's buffer holds `buffered` bytes of
    // the file (a fill near the end gets fewer than 256); a memory stream's
    // block is `blockSize` bytes long, and no transfer leaves it, whatever
    // the window says; `writeFailed` remembers a buffer the file refused, so
    // stream_close can say so.
    int32_t buffered;
    uint32_t blockSize;
    int32_t writeFailed;
};

// A STREAM with every field zero, or null after "Can not allocate memory for
// a new STREAM".
STREAM* stream_alloc();
// Opens `path` with a mode of "r", "w" or "a", optionally followed by "b"
// (binary) or "t" (text). A read stream spans the whole file and has its
// buffer filled; a write stream starts at pos 0 without a limit. Null when an
// argument is null ("Filename or mode not specifed in stream_open().") or the
// file cannot be opened ("File `%s' not found."; directories included).
STREAM* stream_open(const char* path, const char* mode);
// A stream over the caller's open buffered file, from its current position,
// limited to the file's present length. Closing the stream leaves it open.
STREAM* stream_from_file(FILE* file, const char* mode);
// A stream over the caller's block of `size` bytes; the block stays theirs.
STREAM* stream_from_memory(void* block, const char* mode, uint32_t size);
// A read and write stream over a new block of `size` bytes (contents
// undefined) that the stream owns.
STREAM* stream_memory(uint32_t size);
// A copy of `stream`, sharing its file position or its block. A memory
// stream's duplicate does not own the block: close it before its source.
STREAM* stream_dup(STREAM* stream);
// Writes out a handle stream's buffer, frees an owned block, closes the
// handle, frees the record. 0, or -1 when the last bytes could not be written.
// A null stream is ignored.
int stream_close(STREAM* stream);

// 0-255, or -1 at the end, at `length`, or on a write-only stream.
int stream_getc(STREAM* stream);
// c, or -1 at the end, at `length`, or on a read-only stream.
int stream_putc(int c, STREAM* stream);
// Little-endian values built from stream_getc results; a missing byte (-1)
// sets every bit from its place upward. Tell the end by stream_eof.
int stream_get16(STREAM* stream);
int32_t stream_get32(STREAM* stream);
int stream_put16(int v, STREAM* stream);
int32_t stream_put32(int32_t v, STREAM* stream);
// Whole items of `size` bytes transferred, cut at `length`.
size_t stream_read(void* buffer, size_t size, size_t count, STREAM* stream);
size_t stream_write(const void* buffer, size_t size, size_t count, STREAM* stream);
// whence 0 from origin, 1 from pos, 2 from the end. Clears STREAM_END;
// returns the new pos.
int32_t stream_seek(STREAM* stream, int32_t offset, int whence);
int32_t stream_tell(STREAM* stream);
uint32_t stream_length(STREAM* stream);
int stream_eof(STREAM* stream);
// Moves position 0 to absolute position `o`; the absolute position stays.
void stream_set_origin(STREAM* stream, int32_t o);
void stream_set_length(STREAM* stream, uint32_t n);
// Writes out a handle stream's buffer, or flushes a buffered file. 0, or -1
// when the bytes could not be written (the buffered file's fflush result).
int stream_flush(STREAM* stream);

// Bit fields of 1 to 24 bits, most significant bit first or (_lsb) least
// significant first, through one accumulator per stream.
uint32_t stream_getbits(STREAM* stream, int n);
uint32_t stream_getbits_lsb(STREAM* stream, int n);
void stream_putbits(STREAM* stream, uint32_t v, int n);
void stream_putbits_lsb(STREAM* stream, uint32_t v, int n);
// The accumulation of stream_putbits and stream_putbits_lsb without writing.
void stream_addbits(STREAM* stream, uint32_t v, int n);
void stream_addbits_lsb(STREAM* stream, uint32_t v, int n);
// Writes the bits held, padded with zeros to a byte, and empties the
// accumulator.
void stream_flushbits(STREAM* stream);
void stream_flushbits_lsb(STREAM* stream);
// Returns the accumulator and empties it (drops the rest of a byte).
uint32_t stream_clearbits(STREAM* stream);
