// The compressed-stream formats that SNES and GBA games keep their graphics
// in, each a decoder and an encoder behind one record, chosen by name.
//
// A decoder's contract, the same for every format:
// - It reads only the `packedSize` bytes it is given (the rest of the ROM
//   from the block's start) and writes only the first `capacity` bytes of
//   `out`. It never trusts a header for where the block ends: the end is
//   where its commands end.
// - It refuses, saying why and where (the offset of the command at fault in
//   the packed bytes): input that ends before the block does, a truncated
//   operand, a copy from bytes that do not exist yet or from before the
//   start, a command the format does not define, a block larger than the
//   format's limit or the caller's capacity. A refused block still reports
//   what was read and written up to the fault.
// - It reports exactly how many packed bytes it read: the header, every
//   command, and the end marker if the format has one.
//
// An encoder gives the smallest stream the format allows for the data (an
// optimal parse over every command the format has), which the format's own
// decoders read back exactly. It refuses data over the format's limit.
//
// Implemented in codecs/codec_table.cpp; the formats in the files beside it.
#pragma once
#include <cstddef>
#include <cstdint>

// Why a block was refused. The texts are CodecErrorText's.
enum CodecError : int {
    CODEC_OK = 0,
    CODEC_NO_END,             // the input ends before the end marker or the size
    CODEC_TRUNCATED,          // the input ends inside a command's operand
    CODEC_UNDEFINED_COMMAND,  // a command the format does not define
    CODEC_COPY_AHEAD,         // a copy from bytes not written yet
    CODEC_COPY_BEFORE_START,  // a copy from before the first byte
    CODEC_DISTANCE_ZERO,      // a copy from the byte being written
    CODEC_RING_UNKNOWN,       // a read of ring bytes never written, the prefill unknown
    CODEC_OVERRUN,            // a command runs past the block's size
    CODEC_TOO_LARGE,          // more bytes than the format or the caller holds
    CODEC_BAD_HEADER,         // not this format's header
    CODEC_SIZE_NEEDED,        // a format without an end, unpacked without a size
    CODEC_NO_MEMORY,          // the encoder's work space could not be had
};

// What a decoder noticed in a block it accepted.
constexpr uint32_t CODEC_WARN_UNDEFINED_AS_COPY = 1;  // lenient: commands 5-7 read as 4
constexpr uint32_t CODEC_WARN_DISTANCE_ONE = 2;       // a copy from the byte before: not safe in VRAM
constexpr uint32_t CODEC_WARN_OVERRUN_CUT = 4;        // lenient: a command cut at the size

// The LZSS ring's prefill when it is not known (scanning): reads of ring
// bytes never written are refused.
constexpr int CODEC_PREFILL_UNKNOWN = -1;

struct UnpackOptions {
    // Compatibility instead of strictness: LC_LZ1/LC_LZ2 commands 5, 6 and
    // long 7 decode as copies, as the games' routine takes them; a GBA or LZSS
    // command that runs past the size is cut there. Each is warned of.
    bool lenient = false;
    // The unpacked size, for a format without an end of its own (LZSS).
    bool sizeGiven = false;
    size_t size = 0;
    // The LZSS ring's bytes before anything is written: 0x00 as the SNES
    // games have it, 0x20 as the original program, or CODEC_PREFILL_UNKNOWN.
    int prefill = 0x00;
};

struct UnpackResult {
    int error = CODEC_OK;  // CodecError
    size_t read = 0;       // packed bytes read, header and end marker included
    size_t size = 0;       // unpacked bytes written
    size_t at = 0;         // where in the packed bytes the refused command starts
    uint32_t warnings = 0; // CODEC_WARN_...
};

struct PackOptions {
    // GBA LZ: no copy from the byte just written, which the halfword writes
    // of the VRAM routine have not stored yet. On by default: such a stream
    // decodes in WRAM as well.
    bool vramSafe = true;
};

struct Codec {
    const char* name;   // as kelptiles and kelp name it: "lz2"
    const char* title;  // what it is, for lists: "LC_LZ2 (Super Mario World)"
    size_t limit;       // the most unpacked bytes a block holds
    // Blocks start on a multiple of this, and a block's room in the ROM runs
    // to the next one: the GBA's routines need their source word-aligned.
    size_t alignment;
    // The stream has no end of its own: unpacking needs the size (LZSS).
    bool needsSize;
    // Unpacks the block at `packed` into `out` (at most `capacity` bytes,
    // and never more than `limit`). Gives result->error.
    int (*unpack)(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                  const UnpackOptions& options, UnpackResult* result);
    // Packs `size` bytes of `data` into `out`, which has room for
    // PackedBound(size) bytes; the stream's length goes to *packedSize.
    // CODEC_OK, CODEC_TOO_LARGE for more than `limit` bytes, or
    // CODEC_NO_MEMORY.
    int (*pack)(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);
};

// Room enough for any format's stream of `size` bytes: none of them packs
// worse than storing every byte with its share of command or flag bytes.
constexpr size_t PackedBound(size_t size)
{
    return size + size / 8 + 16;
}

// The formats, in the order lists show them, and their number.
extern const Codec CODECS[];
extern const int CODEC_COUNT;

// The format named `name` (any case), or null.
const Codec* FindCodec(const char* name);

// The formats' names for a message: "lz1, lz2, ... or gba-rle".
const char* CodecNames();

// Says why a block was refused, in a few words: "copy from bytes not yet
// written".
const char* CodecErrorText(int error);

// Where a packed block of `packedSize` bytes may reach when it is put back:
// to the end of its last alignment unit, but not past `available`.
size_t PackedRoom(const Codec& codec, size_t packedSize, size_t available);
