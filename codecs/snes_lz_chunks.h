// The chunk framing that Nintendo's LC_LZ2 began and LC_LZ1, LC_LZ5 and
// HAL's format share: no header, chunks, and the byte FF at the end.
//
//   short form  CCCLLLLL            command C (0-6), length L + 1 (1-32)
//   long form   111cccLL LLLLLLLL   command ccc (0-7), length L + 1 (1-1024)
//   end         FF                  (the long form of 7 with LL = 11)
//
// so command 7 exists only in the long form, as E0 | 7 << 2 | LL = FC-FE,
// and its lengths stop at 0x300. What each command does is the dialect's:
//
//   command   LC_LZ2 / LC_LZ1     LC_LZ5                  HAL
//   0         literal             literal                 literal
//   1         byte fill           byte fill               byte fill
//   2         word fill (bytes)   word fill (bytes)       word fill (words)
//   3         increasing fill     increasing fill         increasing fill
//   4         copy, BE / LE       copy, LE                copy, BE
//   5         undefined           copy XOR FF, LE         bit-reversed copy, BE
//   6         undefined           relative copy (1 byte)  backward copy, BE
//   7         undefined           relative copy XOR FF    copy, BE (a quirk)
//
// Copies name an absolute offset of the output (a relative one counts back
// from the end), and run byte by byte, so a source that overlaps what they
// write repeats it. The games' routines read LC_LZ2's undefined commands as
// copies; a strict reader refuses them.
//
// Implemented in codecs/snes_lz_chunks.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

enum SnesLzAction : uint8_t {
    LZ_LITERAL,
    LZ_BYTE_FILL,
    LZ_WORD_FILL,
    LZ_INCREASING_FILL,
    LZ_COPY,
    LZ_XOR_COPY,
    LZ_RELATIVE_COPY,
    LZ_XOR_RELATIVE_COPY,
    LZ_BITREV_COPY,
    LZ_BACKWARD_COPY,
    LZ_UNDEFINED,
};

struct SnesLzDialect {
    SnesLzAction actions[8];   // what each command number does
    bool littleEndian;         // the byte order of copy offsets
    bool wordFillCountsWords;  // HAL: a word fill's length counts words
};

extern const SnesLzDialect LZ1_DIALECT;
extern const SnesLzDialect LZ2_DIALECT;
extern const SnesLzDialect LZ5_DIALECT;
extern const SnesLzDialect HAL_DIALECT;

// The framing's limits.
constexpr size_t SNES_LZ_SHORT_MAX = 32;
constexpr size_t SNES_LZ_LONG_MAX = 1024;
constexpr size_t SNES_LZ_COMMAND7_MAX = 0x300;
constexpr uint8_t SNES_LZ_END = 0xFF;
// Offsets are 16-bit, so a block unpacks to at most 64 KiB.
constexpr size_t SNES_LZ_LIMIT = 0x10000;

struct SnesLzChunk {
    bool end;              // the end marker: nothing else is set
    int command;           // 0-7
    SnesLzAction action;   // what the dialect makes of it
    bool undefinedAsCopy;  // an undefined command read as a copy (lenient)
    size_t length;         // from the header, 1-1024
    size_t output;         // the bytes it writes
    size_t operand;        // where its operand starts
    size_t next;           // where the next chunk starts
    uint32_t value;        // its operand: the fill bytes (a first), or the offset or distance
};

// The bytes of operand each action reads after the chunk's header, the
// literal's own bytes aside.
size_t SnesLzOperandBytes(SnesLzAction action);

// Reads the chunk at `at` of the `size` bytes at `in`. CODEC_OK, or
// CODEC_NO_END (no byte left: the end marker is missing), CODEC_TRUNCATED
// (the header or operand runs past the input) or CODEC_UNDEFINED_COMMAND
// (refused unless `lenient`, which reads it as a copy).
int ReadSnesLzChunk(const uint8_t* in, size_t size, size_t at, const SnesLzDialect& dialect, bool lenient,
                    SnesLzChunk* chunk);

// What a chunk needs of the output before it: at least *needs bytes, else
// *fault is the refusal. CODEC_OK, or the refusal that no output mends (a
// relative copy from distance 0, a backward copy that runs before the
// start). Literals and fills need nothing.
int SnesLzChunkNeeds(const SnesLzChunk& chunk, size_t* needs, int* fault);
