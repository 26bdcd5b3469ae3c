// Bit fields through a stream's accumulator: `bitbuf` holds `bitcount` bits
// not yet read or written. Fields are 1 to 24 bits, so the accumulator never
// needs more than 31.
#include "gfx/io/stream.h"

namespace {

// 2^n - 1, for n of 0 to 32.
constexpr uint32_t LowBits(int n)
{
    return n <= 0 ? 0 : n >= 32 ? 0xFFFFFFFF : (uint32_t{1} << n) - 1;
}

// Shifts that give 0 for a count of 32 or more; a negative count shifts the
// other way (stream_flushbits after stream_addbits has gathered more than a
// byte writes the leading eight bits).
constexpr uint32_t ShiftRight(uint32_t value, int n);

constexpr uint32_t ShiftLeft(uint32_t value, int n)
{
    return n < 0 ? ShiftRight(value, -n) : n >= 32 ? 0 : value << n;
}

constexpr uint32_t ShiftRight(uint32_t value, int n)
{
    return n < 0 ? ShiftLeft(value, -n) : n >= 32 ? 0 : value >> n;
}

uint32_t NextByte(STREAM* stream)
{
    return static_cast<uint32_t>(stream_getc(stream)) & 0xFF;
}

}  // namespace

uint32_t stream_getbits(STREAM* stream, int n)
{
    while (stream->bitcount < n) {
        stream->bitbuf = ShiftLeft(stream->bitbuf, 8) | NextByte(stream);
        stream->bitcount += 8;
    }
    stream->bitcount -= n;
    uint32_t value = ShiftRight(stream->bitbuf, stream->bitcount) & LowBits(n);
    stream->bitbuf &= LowBits(stream->bitcount);
    return value;
}

uint32_t stream_getbits_lsb(STREAM* stream, int n)
{
    while (stream->bitcount < n) {
        stream->bitbuf |= ShiftLeft(NextByte(stream), stream->bitcount);
        stream->bitcount += 8;
    }
    uint32_t value = stream->bitbuf & LowBits(n);
    stream->bitbuf = ShiftRight(stream->bitbuf, n);
    stream->bitcount -= n;
    return value;
}

void stream_addbits(STREAM* stream, uint32_t v, int n)
{
    if (n <= 0)
        return;
    stream->bitbuf = ShiftLeft(stream->bitbuf, n) | (v & LowBits(n));
    stream->bitcount += n;
}

void stream_addbits_lsb(STREAM* stream, uint32_t v, int n)
{
    if (n <= 0)
        return;
    stream->bitbuf |= ShiftLeft(v & LowBits(n), stream->bitcount);
    stream->bitcount += n;
}

void stream_putbits(STREAM* stream, uint32_t v, int n)
{
    stream_addbits(stream, v, n);
    while (stream->bitcount >= 8) {
        stream->bitcount -= 8;
        stream_putc(static_cast<int>(ShiftRight(stream->bitbuf, stream->bitcount) & 0xFF), stream);
        stream->bitbuf &= LowBits(stream->bitcount);
    }
}

void stream_putbits_lsb(STREAM* stream, uint32_t v, int n)
{
    stream_addbits_lsb(stream, v, n);
    while (stream->bitcount >= 8) {
        stream->bitcount -= 8;
        stream_putc(static_cast<int>(stream->bitbuf & 0xFF), stream);
        stream->bitbuf = ShiftRight(stream->bitbuf, 8) & LowBits(stream->bitcount);
    }
}

void stream_flushbits(STREAM* stream)
{
    if (stream->bitcount > 0)
        stream_putc(static_cast<int>(ShiftLeft(stream->bitbuf, 8 - stream->bitcount) & 0xFF), stream);
    stream->bitbuf = 0;
    stream->bitcount = 0;
}

void stream_flushbits_lsb(STREAM* stream)
{
    if (stream->bitcount > 0)
        stream_putc(static_cast<int>(stream->bitbuf & 0xFF), stream);
    stream->bitbuf = 0;
    stream->bitcount = 0;
}

uint32_t stream_clearbits(STREAM* stream)
{
    uint32_t held = stream->bitbuf;
    stream->bitbuf = 0;
    stream->bitcount = 0;
    return held;
}
